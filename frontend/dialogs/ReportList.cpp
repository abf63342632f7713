/*
 * Builds a flat, multi-column list on QTreeWidget, with one top-level item per row. Each row keeps
 * the caller's object pointer in the first column under a user role. The "(None)" placeholder is a
 * row with a null pointer: AddNoneRow adds it to an empty list, and InsertRow removes it before
 * any real row goes in.
 */
#include "frontend/dialogs/ReportList.h"

#include <QHeaderView>

#include <algorithm>
#include <memory>

namespace {

constexpr int kDataRole = Qt::UserRole;

} // namespace

CReportList::CReportList(const std::vector<Column>& columns,
                         QAbstractItemView::SelectionMode selection, QWidget* parent)
    : QTreeWidget(parent) {
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(selection);
    // Sorting stays off so rows keep their insertion order, which callers rely on when they
    // address rows by index.
    setSortingEnabled(false);
    QStringList titles;
    for (const Column& column : columns)
        titles.push_back(column.title);
    setHeaderLabels(titles);
    header()->setStretchLastSection(true);
    header()->setSectionsMovable(false);
    header()->setSectionsClickable(true);
    header()->setSortIndicatorShown(false);
    // The last column gets no width of its own because it stretches. The i + 1 test also keeps an
    // empty column list from wrapping around.
    for (std::size_t i = 0; i + 1 < columns.size(); ++i)
        header()->resizeSection(int(i), columns[i].width);
}

CReportList::~CReportList() = default;

void* CReportList::GetRowData(int row) const {
    const QTreeWidgetItem* item = topLevelItem(row);
    return item != nullptr ? item->data(0, kDataRole).value<void*>() : nullptr;
}

QString CReportList::GetRowText(int row, int column) const {
    const QTreeWidgetItem* item = topLevelItem(row);
    return item != nullptr ? item->text(column) : QString();
}

void CReportList::SetRowText(int row, int column, const QString& text) {
    if (QTreeWidgetItem* item = topLevelItem(row))
        item->setText(column, text);
}

int CReportList::InsertRow(int index, const QStringList& texts, void* data) {
    RemoveNoneRow();
    // The placeholder is removed first, so the clamp uses the real row count. For example, with 3
    // rows, 7 becomes 3 (an append) and -1 becomes 0.
    index = std::clamp(index, 0, GetRowCount());
    auto* item = new QTreeWidgetItem(texts);
    item->setData(0, kDataRole, QVariant::fromValue(data));
    insertTopLevelItem(index, item);
    return index;
}

void CReportList::DeleteRow(int row) {
    // The list hands the row over; dropping it deletes it.
    std::unique_ptr<QTreeWidgetItem> taken(takeTopLevelItem(row));
}

void CReportList::AddNoneRow() {
    if (GetRowCount() == 0)
        InsertRow(0, QStringList{QString::fromLatin1(kNone)}, nullptr);
}

void CReportList::RemoveNoneRow() {
    // The placeholder is recognised only by being the sole row with a null pointer.
    if (GetRowCount() == 1 && GetRowData(0) == nullptr)
        DeleteRow(0);
}

int CReportList::GetSelectedRow() const {
    const std::vector<int> rows = GetSelectedRows();
    return rows.empty() ? -1 : rows.front();
}

std::vector<int> CReportList::GetSelectedRows() const {
    std::vector<int> rows;
    // Rows are scanned from the top, which is why the result is ascending.
    for (int row = 0; row < GetRowCount(); ++row)
        if (topLevelItem(row)->isSelected())
            rows.push_back(row);
    return rows;
}

void CReportList::SelectRow(int row) {
    // The selection is cleared first so that only this row remains selected; an out-of-range row
    // leaves nothing selected.
    clearSelection();
    if (QTreeWidgetItem* item = topLevelItem(row)) {
        setCurrentItem(item);
        item->setSelected(true);
    }
}
