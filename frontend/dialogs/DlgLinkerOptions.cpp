/*
 * The Linker Options dialog edits two configuration blocks the caller provides, the MEMORY ranges
 * and the SECTIONS, plus a line of free command-line arguments. OnInitDialog mirrors each block's
 * items into a report list whose row data points at the item. Add, Edit and Remove run a
 * sub-dialog or a removal and then change the item and its row together, so each list stays in
 * step with its block. Section sub-dialogs are offered the names of the memory ranges listed at
 * that moment. Block changes are made on the items at once; only the arguments wait for Save.
 */
#include "frontend/dialogs/DlgLinkerOptions.h"

#include "frontend/dialogs/DlgMemorySegment.h"
#include "frontend/dialogs/DlgSection.h"
#include "frontend/dialogs/ReportList.h"
#include "frontend/kit/DialogUnits.h"
#include "platform/PrintableText.h"
#include "project/ConfigBlock.h"
#include "project/ConfigItem.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// These are the access flags given to a range whose name has no parenthesised flags, and to a new
// range.
constexpr const char* kAllAccess = "RWIX";
// This value is passed to every section sub-dialog through SetAddress; the default load text of a
// new section, "00200h", names the same number.
constexpr std::uint32_t kSectionAddress = 0x200;

// A missing attribute gives an empty string, whatever GetAttribute may have left in value.
std::string Attribute(const CConfigItem& item, const char* key) {
    std::string value;
    if (!item.GetAttribute(key, value))
        value.clear();
    return value;
}

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

CDlgLinkerOptions::CDlgLinkerOptions(QWidget* parent)
    : CDlgSaveBase(parent), m_lstMemory(new CReportList({{QStringLiteral("Memory"), 80},
                                                         {QStringLiteral("Flags"), 60},
                                                         {QStringLiteral("Origin"), 60},
                                                         {QStringLiteral("Length"), 0}},
                                                        QAbstractItemView::SingleSelection, this)),
      m_lstSections(new CReportList({{QStringLiteral("Section"), 80}, {QStringLiteral("Load"), 0}},
                                    QAbstractItemView::SingleSelection, this)),
      m_editCaption(new QLineEdit(this)), m_editOptions(new QLineEdit(this)) {
    setWindowTitle(QStringLiteral("Linker Options"));
    m_lstMemory->setObjectName(QStringLiteral("memoryList"));
    m_lstSections->setObjectName(QStringLiteral("sectionsList"));
    m_editCaption->setObjectName(QStringLiteral("caption"));
    m_editCaption->setReadOnly(true);
    m_editCaption->setFocusPolicy(Qt::NoFocus);
    m_editOptions->setObjectName(QStringLiteral("options"));
    connect(m_editOptions, &QLineEdit::textEdited, this, [this] { SetModified(); });

    QPushButton* memoryAdd = CreateButton("Add ...", "memoryAdd");
    QPushButton* memoryEdit = CreateButton("Edit ...", "memoryEdit");
    QPushButton* memoryRemove = CreateButton("Remove ...", "memoryRemove");
    QPushButton* sectionsAdd = CreateButton("Add ...", "sectionsAdd");
    QPushButton* sectionsEdit = CreateButton("Edit ...", "sectionsEdit");
    QPushButton* sectionsRemove = CreateButton("Remove ...", "sectionsRemove");
    connect(memoryAdd, &QPushButton::clicked, this, &CDlgLinkerOptions::OnMemoryAdd);
    connect(memoryEdit, &QPushButton::clicked, this, &CDlgLinkerOptions::OnMemoryEdit);
    connect(memoryRemove, &QPushButton::clicked, this, &CDlgLinkerOptions::OnMemoryRemove);
    connect(sectionsAdd, &QPushButton::clicked, this, &CDlgLinkerOptions::OnSectionsAdd);
    connect(sectionsEdit, &QPushButton::clicked, this, &CDlgLinkerOptions::OnSectionsEdit);
    connect(sectionsRemove, &QPushButton::clicked, this, &CDlgLinkerOptions::OnSectionsRemove);
    // A double-click works like the Edit ... buttons. On the none row nothing happens, because its
    // row data is null and SelectedItem returns nothing to edit.
    connect(m_lstMemory, &QTreeWidget::itemDoubleClicked, this, &CDlgLinkerOptions::OnMemoryEdit);
    connect(m_lstSections, &QTreeWidget::itemDoubleClicked, this,
            &CDlgLinkerOptions::OnSectionsEdit);

    QPushButton* save = CreateSaveButton();
    save->setDefault(true);
    connect(save, &QPushButton::clicked, this, &CDlgLinkerOptions::OnSave);

    auto* layout = new QGridLayout(this);
    layout->addWidget(m_editCaption, 0, 0, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("Memory definition:"), this), 1, 0);
    layout->addWidget(new QLabel(QStringLiteral("Sections definition:"), this), 1, 1);
    layout->addWidget(m_lstMemory, 2, 0);
    layout->addWidget(m_lstSections, 2, 1);
    auto* memoryButtons = new QHBoxLayout;
    memoryButtons->addWidget(memoryAdd);
    memoryButtons->addWidget(memoryEdit);
    memoryButtons->addWidget(memoryRemove);
    layout->addLayout(memoryButtons, 3, 0);
    auto* sectionButtons = new QHBoxLayout;
    sectionButtons->addWidget(sectionsAdd);
    sectionButtons->addWidget(sectionsEdit);
    sectionButtons->addWidget(sectionsRemove);
    layout->addLayout(sectionButtons, 3, 1);
    layout->addWidget(new QLabel(QStringLiteral("Other command-line options:"), this), 4, 0, 1, 2);
    layout->addWidget(m_editOptions, 5, 0, 1, 2);
    layout->addLayout(CreateSaveCancelRow(), 6, 0, 1, 2);
    // This only sets the starting size in dialog units. The grid layout still lets the dialog be
    // resized.
    const CDialogUnits units(font());
    resize(units.X(321), units.Y(184));
}

CDlgLinkerOptions::~CDlgLinkerOptions() = default;

void CDlgLinkerOptions::SplitRangeName(const std::string& text, std::string& name,
                                       std::string& flags) {
    const auto open = text.find('(');
    const auto close = text.find(')');
    // With no parentheses, the whole text is the name and access is full: "RAM" gives name RAM and
    // flags RWIX.
    if (open == std::string::npos && close == std::string::npos) {
        name = text;
        flags = kAllAccess;
    } else if (open != std::string::npos && close != std::string::npos && open < close) {
        name = text.substr(0, open);
        flags = text.substr(open + 1, close - open - 1);
    } else {
        ShowError("Garbled MEMORY directive '" + platform::InsertedText(text) +
                  "', attempting repair");
        name = text.substr(0, std::min(open, close));
        flags = kAllAccess;
    }
}

bool CDlgLinkerOptions::OnInitDialog() {
    // The rows are cleared first so that a second call starts over. A missing block ends
    // initialisation with false before the caption and options are filled.
    m_lstMemory->DeleteAllRows();
    if (m_pMemoryBlock == nullptr) {
        ShowError("Unable to get MEMORY configuration items.  Contact program vendor");
        return false;
    }
    // The rows follow the block's item order, and each row's data is the item itself.
    for (const auto& item : m_pMemoryBlock->GetItems())
        InsertMemoryRow(item.get());
    m_lstMemory->AddNoneRow();
    // Row 0 starts selected so that Edit and Remove have a target straight away.
    m_lstMemory->SelectRow(0);

    m_lstSections->DeleteAllRows();
    if (m_pSectionsBlock == nullptr) {
        ShowError("Unable to get SECTIONS configuration items.  Contact program vendor");
        return false;
    }
    for (const auto& item : m_pSectionsBlock->GetItems())
        InsertSectionRow(item.get());
    m_lstSections->AddNoneRow();
    m_lstSections->SelectRow(0);

    m_editCaption->setText(Text(m_strCaption));
    m_editOptions->setText(Text(m_strLinkerArguments));
    return true;
}

int CDlgLinkerOptions::InsertMemoryRow(CConfigItem* item) {
    std::string name, flags;
    SplitRangeName(item->GetName(), name, flags);
    // Name and flags come from splitting the item's name and are trimmed. Origin and length are
    // shown as stored, and are empty when the attribute is absent.
    return m_lstMemory->AppendRow({Text(name).trimmed(), Text(flags).trimmed(),
                                   Text(Attribute(*item, "origin")),
                                   Text(Attribute(*item, "length"))},
                                  item);
}

int CDlgLinkerOptions::InsertSectionRow(CConfigItem* item) {
    return m_lstSections->AppendRow({Text(item->GetName()), Text(Attribute(*item, "load"))}, item);
}

// row is an out parameter that receives the selected row. Callers treat a null item, such as the
// none row's, as nothing to act on.
CConfigItem* CDlgLinkerOptions::SelectedItem(const CReportList& list, int& row) {
    row = list.GetSelectedRow();
    return static_cast<CConfigItem*>(list.GetRowData(row));
}

void CDlgLinkerOptions::OnMemoryAdd() {
    CDlgMemorySegment dialog(this);
    // These are the defaults for a new range. A cancelled sub-dialog leaves both the block and the
    // list untouched.
    dialog.SetName("NoName");
    dialog.SetFlags(kAllAccess);
    dialog.SetOrigin("0F000h");
    dialog.SetLength("00100h");
    if (dialog.DoModal() != QDialog::Accepted)
        return;
    std::unique_ptr<CConfigItem> item = m_pMemoryBlock->CreateItem();
    item->SetName(CDlgMemorySegment::ItemName(dialog.GetName(), dialog.GetFlags()));
    item->SetAttribute("origin", dialog.GetOrigin());
    item->SetAttribute("length", dialog.GetLength());
    // The raw pointer is taken before the move, since item may no longer hold it afterwards; the
    // row then points at the item the block now owns.
    CConfigItem* added = item.get();
    m_pMemoryBlock->AddItem(std::move(item));
    m_lstMemory->SelectRow(InsertMemoryRow(added));
    SetModified();
}

void CDlgLinkerOptions::OnMemoryEdit() {
    int row = -1;
    CConfigItem* item = SelectedItem(*m_lstMemory, row);
    if (item == nullptr)
        return;
    CDlgMemorySegment dialog(this);
    // The sub-dialog is seeded from the row's texts, whose name and flags were trimmed when the
    // row was made, not from the item.
    dialog.SetName(m_lstMemory->GetRowText(row, 0).toStdString());
    dialog.SetFlags(m_lstMemory->GetRowText(row, 1).toStdString());
    dialog.SetOrigin(m_lstMemory->GetRowText(row, 2).toStdString());
    dialog.SetLength(m_lstMemory->GetRowText(row, 3).toStdString());
    if (dialog.DoModal() != QDialog::Accepted)
        return;
    // The row and the item are updated from the same answers. The item's name is rebuilt with
    // ItemName from name and flags, as OnMemoryAdd does.
    m_lstMemory->SetRowText(row, 0, Text(dialog.GetName()));
    m_lstMemory->SetRowText(row, 1, Text(dialog.GetFlags()));
    m_lstMemory->SetRowText(row, 2, Text(dialog.GetOrigin()));
    m_lstMemory->SetRowText(row, 3, Text(dialog.GetLength()));
    item->SetName(CDlgMemorySegment::ItemName(dialog.GetName(), dialog.GetFlags()));
    item->SetAttribute("origin", dialog.GetOrigin());
    item->SetAttribute("length", dialog.GetLength());
    SetModified();
}

void CDlgLinkerOptions::RemoveSelectedRow(CReportList& list, CConfigBlock& block) {
    int row = -1;
    const CConfigItem* item = SelectedItem(list, row);
    if (item == nullptr)
        return;
    // Dropping the taken item deletes it.
    const std::unique_ptr<CConfigItem> removed = block.GetItems().Remove(item);
    list.DeleteRow(row);
    list.AddNoneRow();
    // The selection stays at the same position, where the next row has slid in, or moves to the
    // last row if row is now past the end.
    list.SelectRow(row < list.GetRowCount() ? row : list.GetRowCount() - 1);
    SetModified();
}

void CDlgLinkerOptions::OnMemoryRemove() {
    RemoveSelectedRow(*m_lstMemory, *m_pMemoryBlock);
}

bool CDlgLinkerOptions::RunSectionDialog(std::string& name, std::string& load) {
    CDlgSection dialog(this);
    dialog.SetName(name);
    dialog.SetLoad(load);
    dialog.SetAddress(kSectionAddress);
    // Only real ranges: a section loaded into "(None)" would name no range.
    for (int row = 0; row < m_lstMemory->GetRowCount(); ++row)
        if (m_lstMemory->GetRowData(row) != nullptr)
            dialog.AddMemoryName(m_lstMemory->GetRowText(row, 0).toStdString());
    // On Cancel, name and load stay as they were passed and the caller changes nothing.
    if (dialog.DoModal() != QDialog::Accepted)
        return false;
    name = dialog.GetName();
    load = dialog.GetLoad();
    return true;
}

void CDlgLinkerOptions::OnSectionsAdd() {
    // A new section starts as NoName, loaded at 00200h.
    std::string name = "NoName", load = "00200h";
    if (!RunSectionDialog(name, load))
        return;
    std::unique_ptr<CConfigItem> item = m_pSectionsBlock->CreateItem();
    item->SetName(name);
    item->SetAttribute("load", load);
    CConfigItem* added = item.get();
    m_pSectionsBlock->AddItem(std::move(item));
    m_lstSections->SelectRow(InsertSectionRow(added));
    SetModified();
}

void CDlgLinkerOptions::OnSectionsEdit() {
    int row = -1;
    CConfigItem* item = SelectedItem(*m_lstSections, row);
    if (item == nullptr)
        return;
    // Unlike a memory edit, the sub-dialog is seeded from the item, not the row. A missing load
    // attribute gives an empty string.
    std::string name = item->GetName(), load = Attribute(*item, "load");
    if (!RunSectionDialog(name, load))
        return;
    item->SetName(name);
    item->SetAttribute("load", load);
    // The row is updated after the item so that both show the same answer.
    m_lstSections->SetRowText(row, 0, Text(name));
    m_lstSections->SetRowText(row, 1, Text(load));
    SetModified();
}

void CDlgLinkerOptions::OnSectionsRemove() {
    RemoveSelectedRow(*m_lstSections, *m_pSectionsBlock);
}

void CDlgLinkerOptions::OnSave() {
    // Memory and section changes are already in the blocks by now; Save adds only the arguments
    // line from the edit.
    m_strLinkerArguments = m_editOptions->text().toStdString();
    done(QDialog::Accepted);
}
