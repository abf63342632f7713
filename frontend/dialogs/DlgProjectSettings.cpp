/*
 * Edits an open project's settings. OnInitDialog, run by the base DoModal, locates the command
 * file's MEMORY and SECTIONS blocks, fills the processor list and shows one row per source file.
 * Each row holds a pointer to its file object in m_aSourceFiles, so row and array entry are added
 * and removed together. Choosing another processor reloads the command file's processor segment at
 * once and looks the blocks up again, while the linker dialog works on clones of the blocks.
 * OnSave checks only the processor and title, since every other change is already stored in the
 * fields.
 */
#include "frontend/dialogs/DlgProjectSettings.h"

#include "frontend/dialogs/DialogMessages.h"
#include "frontend/dialogs/DlgAssemblerOptions.h"
#include "frontend/dialogs/DlgLinkerOptions.h"
#include "frontend/dialogs/ProcessorList.h"
#include "platform/MessageHook.h"
#include "platform/Path.h"
#include "platform/PathConversion.h"
#include "platform/PrintableText.h"
#include "platform/TextFile.h"
#include "project/AppEnvironment.h"
#include "project/ConfigSegment.h"
#include "project/ProjectCmdFile.h"
#include "project/ProjectDialogs.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

namespace {

constexpr const char* kSourceFilter = "Source files (*.asm)|*.asm|All Files (*.*)|*.*||";
// Rows carry a raw pointer to their CProjectSourceFile under this role; the array owns the file,
// the row never does.
constexpr int kFileRole = Qt::UserRole;

// Null for a null row, so callers can pass currentItem() of an empty list.
CProjectSourceFile* RowFile(const QListWidgetItem* item) {
    return item != nullptr ? static_cast<CProjectSourceFile*>(item->data(kFileRole).value<void*>())
                           : nullptr;
}

// A new empty file at path; an existing file is left as it is.
bool CreateEmptyFile(const std::string& path, std::string& error) {
    // O_EXCL makes the open fail rather than truncate a file that is already there, and that
    // failure (EEXIST) counts as success; 0666 is reduced by the process umask.
    const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor < 0) {
        if (errno == EEXIST)
            return true;
        error = platform::SystemErrorText(errno);
        return false;
    }
    // A failed close also returns false, with the system's text for errno.
    if (close(descriptor) != 0) {
        error = platform::SystemErrorText(errno);
        return false;
    }
    return true;
}

} // namespace

CDlgProjectSettings::CDlgProjectSettings(CProjectDialogs& dialogs, QWidget* parent)
    : CDlgSaveBase(parent), m_dialogs(dialogs), m_btnRemove(CreateButton("Remove", "remove")),
      m_btnOptions(CreateButton("Options ...", "options")), m_lstSources(new QListWidget(this)),
      m_cbProcessor(new QComboBox(this)), m_editTitle(new QLineEdit(this)) {
    setWindowTitle(QStringLiteral("MSP430 Project Settings"));
    m_lstSources->setObjectName(QStringLiteral("sources"));
    m_lstSources->setSelectionMode(QAbstractItemView::SingleSelection);
    m_cbProcessor->setObjectName(QStringLiteral("processor"));
    m_cbProcessor->setEditable(true);
    m_cbProcessor->setInsertPolicy(QComboBox::NoInsert);
    m_cbProcessor->setCompleter(nullptr);
    m_editTitle->setObjectName(QStringLiteral("title"));
    m_editTitle->setMinimumWidth(m_editTitle->fontMetrics().averageCharWidth() * 30);

    connect(m_editTitle, &QLineEdit::textEdited, this, [this] { SetModified(); });
    // activated is sent only when the user picks an entry, so selecting the preset while filling
    // the list does not change the processor.
    connect(m_cbProcessor, &QComboBox::activated, this, &CDlgProjectSettings::OnProcessorChange);
    // Typing the name of an entry chooses it, as picking it from the list does.
    connect(m_cbProcessor->lineEdit(), &QLineEdit::textEdited, this, [this] {
        // Typed text that matches no entry changes nothing until it does.
        if (CProcessorList::SelectedIndex(*m_cbProcessor) >= 0)
            OnProcessorChange();
    });

    QPushButton* add = CreateButton("Add ...", "add");
    QPushButton* create = CreateButton("New ...", "new");
    QPushButton* linker = CreateButton("Linker Options ...", "linkerOptions");
    connect(add, &QPushButton::clicked, this, &CDlgProjectSettings::OnAddSourceFile);
    connect(create, &QPushButton::clicked, this, &CDlgProjectSettings::OnNewSourceFile);
    connect(m_btnRemove, &QPushButton::clicked, this, &CDlgProjectSettings::OnRemoveSourceFile);
    connect(m_btnOptions, &QPushButton::clicked, this, &CDlgProjectSettings::OnSourceOptions);
    connect(linker, &QPushButton::clicked, this, &CDlgProjectSettings::OnLinkerOptions);
    QPushButton* save = CreateSaveButton();
    connect(save, &QPushButton::clicked, this, &CDlgProjectSettings::OnSave);

    auto* sources = new QGroupBox(QStringLiteral("Source Files"), this);
    auto* sourcesLayout = new QHBoxLayout(sources);
    sourcesLayout->addWidget(m_lstSources);
    auto* sourceButtons = new QVBoxLayout;
    sourceButtons->addWidget(add);
    sourceButtons->addWidget(create);
    sourceButtons->addWidget(m_btnRemove);
    sourceButtons->addWidget(m_btnOptions);
    sourceButtons->addStretch();
    sourcesLayout->addLayout(sourceButtons);

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Project Title:"), this), 0, 0);
    layout->addWidget(m_editTitle, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("Processor:"), this), 1, 0);
    layout->addWidget(m_cbProcessor, 1, 1);
    layout->addWidget(sources, 2, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(linker);
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(CreateCancelButton());
    layout->addLayout(buttons, 3, 0, 1, 2);
}

CDlgProjectSettings::~CDlgProjectSettings() = default;

void CDlgProjectSettings::SetSourceFiles(const CArrayProjectSourceFile& files) {
    m_aSourceFiles.CopyFrom(files);
}

void CDlgProjectSettings::GetSourceFiles(CArrayProjectSourceFile& files) const {
    files.CopyFrom(m_aSourceFiles);
}

// Blocks are looked up by name in the loaded segment; a missing segment or block is reported once,
// MEMORY before SECTIONS, and the pointer of each block not found stays null.
bool CDlgProjectSettings::FindBlocks() {
    // A block found before may be gone with the MEMORY block just replaced.
    m_pMemoryBlock = nullptr;
    m_pSectionsBlock = nullptr;
    const char* problem = nullptr;
    if (m_pCmdSegment == nullptr) {
        problem = "Missing command file segment, contact program vendor";
    } else {
        m_pMemoryBlock = m_pCmdSegment->GetBlocks().FindByName("MEMORY");
        m_pSectionsBlock = m_pCmdSegment->GetBlocks().FindByName("SECTIONS");
        if (m_pMemoryBlock == nullptr)
            problem = "Missing MEMORY block.  Contact program vendor";
        else if (m_pSectionsBlock == nullptr)
            problem = "Missing SECTIONS block.  Contact program vendor";
    }
    if (problem != nullptr) {
        ShowError(problem);
        return false;
    }
    return true;
}

bool CDlgProjectSettings::OnInitDialog() {
    // Blocks are found before anything is filled, so a command file without them stops the dialog
    // from opening at all.
    if (!FindBlocks())
        return false;
    CProcessorList processors;
    if (!processors.Fill(*m_cbProcessor, m_strProcessor))
        return false;
    m_lstSources->clear();
    for (int i = 0; i < m_aSourceFiles.GetSize(); ++i) {
        CProjectSourceFile* file = m_aSourceFiles.GetAt(i);
        auto* row = new QListWidgetItem(QString::fromStdString(file->GetName()), m_lstSources);
        row->setData(kFileRole, QVariant::fromValue(static_cast<void*>(file)));
    }
    // With no files no row is current, and Remove and Options then do nothing.
    if (m_lstSources->count() > 0)
        m_lstSources->setCurrentRow(0);
    m_editTitle->setText(QString::fromStdString(m_strTitle));
    return true;
}

void CDlgProjectSettings::OnSave() {
    const char* problem = nullptr;
    // Same checks as a new project: OK on the question goes back to editing, Cancel rejects, which
    // in the base class also clears the modified flag.
    if (CProcessorList::SelectedIndex(*m_cbProcessor) < 0)
        problem = "You must select a processor\nor cancel the project edits";
    else if (m_editTitle->text().isEmpty())
        problem = "You must enter a project title\nor cancel the project edits";
    if (problem != nullptr) {
        if (!dialogmessages::AskOkCancel(problem))
            reject();
        return;
    }
    // Only the title is taken here; processor, files and linker data were stored as they were
    // edited.
    m_strTitle = m_editTitle->text().toStdString();
    done(QDialog::Accepted);
}

void CDlgProjectSettings::OnLinkerOptions() {
    CDlgLinkerOptions dialog(this);
    // The caption uses the title as currently typed, saved or not.
    dialog.SetCaptionText("Linker options for project " + m_editTitle->text().toStdString() + " [" +
                          m_strProcessor + "]");
    dialog.SetLinkerArguments(m_strLinkerArgs);
    // The dialog edits copies; the blocks take them over only after Save.
    std::unique_ptr<CConfigBlock> memory = m_pMemoryBlock ? m_pMemoryBlock->Clone() : nullptr;
    std::unique_ptr<CConfigBlock> sections = m_pSectionsBlock ? m_pSectionsBlock->Clone() : nullptr;
    dialog.SetMemoryBlock(memory.get());
    dialog.SetSectionsBlock(sections.get());
    // On Cancel the clones are deleted with their unique_ptrs and the real blocks stay untouched.
    if (dialog.DoModal() != QDialog::Accepted)
        return;
    m_strLinkerArgs = dialog.GetLinkerArguments();
    // Emptied before Consume so that items from before the edit are not kept in the real blocks.
    m_pMemoryBlock->DeleteAllItems();
    m_pSectionsBlock->DeleteAllItems();
    // The sections clone is consumed only after the memory clone was; a failure shows that block's
    // own error text, and the dialog is marked modified either way.
    if (!m_pMemoryBlock->Consume(std::move(memory), 1)) {
        dialogmessages::Show(m_pMemoryBlock->GetError());
    } else if (!m_pSectionsBlock->Consume(std::move(sections), 1)) {
        dialogmessages::Show(m_pSectionsBlock->GetError());
    }
    SetModified();
}

bool CDlgProjectSettings::BrowseForSource(std::string& path, const char* title, std::uint32_t flags,
                                          const char* operation) {
    // Without the application environment there is nothing to browse with, so the failure is
    // reported under operation's name and false is returned as for Cancel.
    CAppEnvironment* environment = GetAppEnvironment();
    if (environment == nullptr) {
        platform::ReportCriticalError("CDlgProjectSettings", operation,
                                      "Could not get application environment");
        return false;
    }
    path.clear();
    return environment->BrowseForFile(path, title, kSourceFilter, flags, m_dialogs);
}

void CDlgProjectSettings::OnAddSourceFile() {
    std::string path;
    // Add passes the must-exist flags; New passes the overwrite prompt instead, since its file may
    // not exist yet.
    if (!BrowseForSource(path, "Add Source File",
                         CProjectDialogs::kFileMustExist | CProjectDialogs::kPathMustExist |
                             CProjectDialogs::kHideReadOnly,
                         "OnAddSourceFile"))
        return;
    if (AddSourceFile(path))
        SetModified();
}

void CDlgProjectSettings::OnNewSourceFile() {
    std::string path;
    if (!BrowseForSource(path, "New Source File",
                         CProjectDialogs::kHideReadOnly | CProjectDialogs::kOverwritePrompt,
                         "OnNewSourceFile"))
        return;
    // Normalized first so the duplicate check and the file created use the same path AddSourceFile
    // will compare.
    const std::string full = platform::NormalizePath(path);
    // A file already in the project is neither created nor touched; AddSourceFile then refuses it
    // with its message.
    if (m_aSourceFiles.FindByFullPath(full) == nullptr) {
        // A file that exists already is added as it is.
        std::string error;
        if (!CreateEmptyFile(full, error)) {
            ShowError("Unable to create file:\n" + platform::InsertedText(full) + "\n" + error);
            return;
        }
    }
    if (AddSourceFile(full))
        SetModified();
}

bool CDlgProjectSettings::AddSourceFile(const std::string& path) {
    const std::string full = platform::NormalizePath(path);
    // Listed twice, a file would be assembled twice and the linker would
    // report each of its symbols as defined twice.
    if (m_aSourceFiles.FindByFullPath(full) != nullptr) {
        ShowError("File already in project:\n" + platform::PrintableText(full));
        return false;
    }
    std::string name;
    CPathConversion conversion(m_strProjectFolder);
    // The shown name is relative to the project folder when it can be made so, else the full path.
    if (!conversion.MakeRelativeFull(name, full))
        name = full;
    auto file = std::make_unique<CProjectSourceFile>(name, full);
    // A new file starts with the project's default assembler arguments.
    file->SetArgs(m_strDefaultAssemblerArgs);
    // The pointer is taken before the move hands ownership to the array; the row keeps only this
    // pointer.
    CProjectSourceFile* added = file.get();
    m_aSourceFiles.Add(std::move(file));
    auto* row = new QListWidgetItem(QString::fromStdString(name), m_lstSources);
    row->setData(kFileRole, QVariant::fromValue(static_cast<void*>(added)));
    m_lstSources->setCurrentItem(row);
    return true;
}

void CDlgProjectSettings::OnSourceOptions() {
    CProjectSourceFile* file = RowFile(m_lstSources->currentItem());
    // A current row need not be selected; without a selection the button does nothing.
    if (file == nullptr || !m_lstSources->currentItem()->isSelected())
        return;
    CDlgAssemblerOptions dialog(this);
    dialog.SetCaptionText("File " + file->GetName() + ", project " +
                          m_editTitle->text().toStdString());
    dialog.SetArguments(file->GetArgs());
    if (dialog.DoModal() != QDialog::Accepted)
        return;
    file->SetArgs(dialog.GetArguments());
    SetModified();
}

void CDlgProjectSettings::OnRemoveSourceFile() {
    // The index is read before anything is removed, to choose the next row afterwards.
    const int row = m_lstSources->currentRow();
    const CProjectSourceFile* file = RowFile(m_lstSources->currentItem());
    if (file == nullptr || !m_lstSources->currentItem()->isSelected())
        return;
    // The array entry goes first and then the row that points to it, so no row is left for a file
    // no longer listed.
    m_aSourceFiles.Remove(file);
    SetModified();
    // The list hands the row over; dropping it deletes it.
    std::unique_ptr<QListWidgetItem> taken(m_lstSources->takeItem(row));
    if (m_lstSources->count() > 0)
        m_lstSources->setCurrentRow(row < m_lstSources->count() ? row : m_lstSources->count() - 1);
}

void CDlgProjectSettings::OnProcessorChange() {
    const int index = CProcessorList::SelectedIndex(*m_cbProcessor);
    if (index >= 0)
        ChangeProcessor(index);
}

bool CDlgProjectSettings::ChangeProcessor(int index) {
    const std::string processor = m_cbProcessor->itemText(index).toStdString();
    // Choosing the current processor again neither reloads the command file nor marks the dialog
    // modified.
    if (processor == m_strProcessor)
        return true;
    // A processor whose MEMORY block cannot be had does not become the
    // project's: the command file would not match it.
    CProjectCmdFile cmdFile;
    // On failure m_strProcessor keeps its old value.
    if (!cmdFile.LoadProcessorSegment(m_pCmdSegment, processor)) {
        ShowError(cmdFile.GetError());
        return false;
    }
    m_strProcessor = processor;
    // Loading may have replaced the blocks the old pointers refer to, so they are looked up again
    // before anything else uses them.
    if (!FindBlocks())
        return false;
    // The interrupt file follows the processor's name: processor "P" gives "P.int".
    m_strInterruptFile = processor + ".int";
    SetModified();
    return true;
}
