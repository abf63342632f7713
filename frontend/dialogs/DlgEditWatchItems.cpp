/*
 * The Edit Watch Items dialog works on a label array the caller owns. OnInitDialog records every
 * label's watched flag and fills both lists from the flags. The single and all move buttons and
 * double-clicks change the labels' flags at once and file the rows by name into the other list.
 * reject() puts back the recorded flags. Each list also carries a none row whose row data is null;
 * moves skip it and add it back after each change.
 */
#include "frontend/dialogs/DlgEditWatchItems.h"

#include "engine/ArrayTypedLabel.h"
#include "frontend/dialogs/ReportList.h"
#include "frontend/kit/DialogUnits.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>

namespace {

std::vector<CReportList::Column> LabelColumns() {
    return {{QStringLiteral("Name"), 150},
            {QStringLiteral("Module"), 100},
            {QStringLiteral("Type"), 0}};
}

// A label at its place, at least as large as its text: dialog units give
// the place, but the font decides how much room the text needs.
void PlaceLabel(QLabel* label, QRect place) {
    place.setSize(place.size().expandedTo(label->sizeHint()));
    label->setGeometry(place);
}

} // namespace

CDlgEditWatchItems::CDlgEditWatchItems(QWidget* parent)
    : CDlgSaveBase(parent),
      m_lstCurrent(new CReportList(LabelColumns(), QAbstractItemView::ExtendedSelection, this)),
      m_lstAvailable(new CReportList(LabelColumns(), QAbstractItemView::ExtendedSelection, this)) {
    setWindowTitle(QStringLiteral("Edit Watch Items"));
    m_lstCurrent->setObjectName(QStringLiteral("currentList"));
    m_lstAvailable->setObjectName(QStringLiteral("availableList"));
    // The positions below are dialog units converted through the dialog's font, so the absolute
    // geometry scales with the font.
    const CDialogUnits units(font());

    QPushButton* save = CreateSaveButton();
    save->setDefault(true);
    save->setGeometry(units.Rect(138, 146, 50, 14));
    connect(save, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    CreateCancelButton()->setGeometry(units.Rect(214, 146, 50, 14));
    m_lstCurrent->setGeometry(units.Rect(7, 20, 180, 117));
    m_lstAvailable->setGeometry(units.Rect(215, 20, 180, 117));
    PlaceLabel(new QLabel(QStringLiteral("Current Watch Items:     "), this),
               units.Rect(7, 7, 69, 8));
    PlaceLabel(new QLabel(QStringLiteral("Available Watch Items:     "), this),
               units.Rect(215, 7, 77, 8));

    QPushButton* addAll = CreateButton("<<", "addAll");
    QPushButton* add = CreateButton("<", "add");
    QPushButton* remove = CreateButton(">", "remove");
    QPushButton* removeAll = CreateButton(">>", "removeAll");
    addAll->setGeometry(units.Rect(191, 40, 20, 14));
    add->setGeometry(units.Rect(191, 62, 20, 14));
    remove->setGeometry(units.Rect(191, 84, 20, 14));
    removeAll->setGeometry(units.Rect(191, 106, 20, 14));
    connect(addAll, &QPushButton::clicked, this, &CDlgEditWatchItems::OnAddAll);
    connect(add, &QPushButton::clicked, this, &CDlgEditWatchItems::OnAdd);
    connect(remove, &QPushButton::clicked, this, &CDlgEditWatchItems::OnRemove);
    connect(removeAll, &QPushButton::clicked, this, &CDlgEditWatchItems::OnRemoveAll);

    // A double-click on a row moves the selection, the row just clicked.
    connect(m_lstAvailable, &QTreeWidget::itemDoubleClicked, this, &CDlgEditWatchItems::OnAdd);
    connect(m_lstCurrent, &QTreeWidget::itemDoubleClicked, this, &CDlgEditWatchItems::OnRemove);
    // A header click records the column; the rows stay in name order.
    connect(m_lstAvailable->header(), &QHeaderView::sectionClicked, this,
            [this](int column) { m_nAvailableSortColumn = column; });
    connect(m_lstCurrent->header(), &QHeaderView::sectionClicked, this,
            [this](int column) { m_nCurrentSortColumn = column; });
    // The size is fixed because every widget is placed by absolute geometry rather than by a
    // layout.
    setFixedSize(units.X(402), units.Y(168));
}

CDlgEditWatchItems::~CDlgEditWatchItems() = default;

bool CDlgEditWatchItems::OnInitDialog() {
    // The record is cleared first so that a second run starts fresh. Entry i matches label i of
    // the array, which reject relies on.
    m_aWatchedAtStart.clear();
    if (m_pLabels != nullptr)
        for (int i = 0; i < m_pLabels->GetSize(); ++i)
            m_aWatchedAtStart.push_back(m_pLabels->GetAt(i)->IsWatched());
    FillList(*m_lstCurrent, true);
    FillList(*m_lstAvailable, false);
    return true;
}

void CDlgEditWatchItems::reject() {
    // Only as many flags as were recorded are restored. A label beyond that count keeps its
    // current flag.
    if (m_pLabels != nullptr)
        for (int i = 0; i < m_pLabels->GetSize() && std::size_t(i) < m_aWatchedAtStart.size(); ++i)
            m_pLabels->GetAt(i)->SetWatched(m_aWatchedAtStart[std::size_t(i)]);
    CDlgSaveBase::reject();
}

void CDlgEditWatchItems::FillList(CReportList& list, bool watched) {
    list.DeleteAllRows();
    if (m_pLabels != nullptr)
        for (int i = 0; i < m_pLabels->GetSize(); ++i)
            if (m_pLabels->GetAt(i)->IsWatched() == watched)
                AddLabelItem(list, m_pLabels->GetAt(i));
    list.AddNoneRow();
}

int CDlgEditWatchItems::AddLabelItem(CReportList& list, CTypedLabel* label) {
    // The none row is taken out before the search so that it is not compared as a name; callers
    // add it back after their changes.
    list.RemoveNoneRow();
    const QString name = QString::fromStdString(label->GetName());
    // The lists keep ascending name order, equal names in the order they came.
    int row = 0;
    // A linear search finds the first row whose name sorts after the new one, ignoring case; <=
    // puts equal names after existing ones. With Alpha, beta, Gamma, inserting Beta passes Alpha
    // and beta (compare gives 0) and stops at Gamma, so it lands at row 2.
    while (row < list.GetRowCount() &&
           list.GetRowText(row, 0).compare(name, Qt::CaseInsensitive) <= 0)
        ++row;
    return list.InsertRow(row,
                          {name, QString::fromStdString(label->GetFileName()),
                           QString::fromStdString(label->GetFormat())},
                          label);
}

void CDlgEditWatchItems::MoveSelected(CReportList& from, CReportList& to, bool watched) {
    const std::vector<int> rows = from.GetSelectedRows();
    // The rows are walked backwards, so when they come in ascending order, each deletion shifts
    // only rows already handled.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        auto* label = static_cast<CTypedLabel*>(from.GetRowData(*row));
        if (label == nullptr)
            continue; // "(None)" stays
        // The flag changes at once, not on Save. Only reject() undoes it.
        label->SetWatched(watched);
        AddLabelItem(to, label);
        from.DeleteRow(*row);
    }
    // The source list gets its none row back in case the move emptied it.
    from.AddNoneRow();
    SetModified();
}

void CDlgEditWatchItems::MoveAll(bool watched) {
    // All flags are set through the array. The emptied list is then reduced to its none row, and
    // the other list is refilled by FillList from the flags just set, so every label lands in name
    // order.
    if (m_pLabels != nullptr)
        m_pLabels->SetAllWatched(watched);
    CReportList& emptied = watched ? *m_lstAvailable : *m_lstCurrent;
    emptied.DeleteAllRows();
    emptied.AddNoneRow();
    FillList(watched ? *m_lstCurrent : *m_lstAvailable, watched);
    SetModified();
}

void CDlgEditWatchItems::OnAdd() {
    MoveSelected(*m_lstAvailable, *m_lstCurrent, true);
}

void CDlgEditWatchItems::OnRemove() {
    MoveSelected(*m_lstCurrent, *m_lstAvailable, false);
}

void CDlgEditWatchItems::OnAddAll() {
    MoveAll(true);
}

void CDlgEditWatchItems::OnRemoveAll() {
    MoveAll(false);
}
