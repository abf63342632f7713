#pragma once
// A list of rows in columns, as the linker-options and watch-item dialogs
// show their items: each row carries a pointer to the object it shows, and
// a list without objects shows the single row "(None)" that carries none.
// Clicking a column header does not reorder the rows.
#include <QStringList>
#include <QTreeWidget>

#include <vector>

class CReportList final : public QTreeWidget {
    Q_OBJECT
public:
    struct Column {
        QString title;
        int width; // pixels; the last column fills the rest
    };
    static constexpr const char* kNone = "(None)";

    CReportList(const std::vector<Column>& columns, QAbstractItemView::SelectionMode selection,
                QWidget* parent);
    ~CReportList() override;

    int GetRowCount() const { return topLevelItemCount(); }
    // Null for "(None)" and outside the rows.
    void* GetRowData(int row) const;
    QString GetRowText(int row, int column) const;
    void SetRowText(int row, int column, const QString& text);
    // Inserts a row at index (clamped to the rows), removing "(None)"
    // first; gives the row's index.
    int InsertRow(int index, const QStringList& texts, void* data);
    int AppendRow(const QStringList& texts, void* data) {
        return InsertRow(GetRowCount(), texts, data);
    }
    void DeleteRow(int row);
    void DeleteAllRows() { clear(); }
    // "(None)" when the list has no rows.
    void AddNoneRow();
    // Takes "(None)" away when it is the only row.
    void RemoveNoneRow();

    // The first selected row, -1 when none is.
    int GetSelectedRow() const;
    // Every selected row, in ascending order.
    std::vector<int> GetSelectedRows() const;
    // Selects the row alone and makes it current.
    void SelectRow(int row);
};
