#pragma once
// "MSP430 Project Settings": an open project's title, processor, source
// files with their assembler arguments, and its linker arguments and linker
// command file. The dialog edits its own copies of the source files and
// the caller's command file in place; the caller reads the modified flag
// afterwards, whatever ended the dialog, and takes the fields back when it
// is set. Enter does nothing here.
#include "engine/ArrayProjectSourceFile.h"
#include "frontend/dialogs/DlgSaveBase.h"

#include <string>

class CConfigBlock;
class CConfigSegment;
class CProjectDialogs;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

class CDlgProjectSettings final : public CDlgSaveBase {
    Q_OBJECT
public:
    // dialogs asks for the files to add.
    CDlgProjectSettings(CProjectDialogs& dialogs, QWidget* parent = nullptr);
    ~CDlgProjectSettings() override;

    // The dialog's list becomes clones of files.
    void SetSourceFiles(const CArrayProjectSourceFile& files);
    // files becomes clones of the dialog's list.
    void GetSourceFiles(CArrayProjectSourceFile& files) const;
    // The loaded linker command file; not owned, edited in place.
    void SetCommandFile(CConfigSegment* segment) { m_pCmdSegment = segment; }
    void SetDefaultAssemblerArgs(const std::string& args) { m_strDefaultAssemblerArgs = args; }
    void SetProjectFolder(const std::string& folder) { m_strProjectFolder = folder; }
    void SetLinkerArgs(const std::string& args) { m_strLinkerArgs = args; }
    void SetProcessor(const std::string& processor) { m_strProcessor = processor; }
    void SetTitle(const std::string& title) { m_strTitle = title; }
    void SetInterruptFile(const std::string& file) { m_strInterruptFile = file; }
    const std::string& GetLinkerArgs() const { return m_strLinkerArgs; }
    const std::string& GetProcessor() const { return m_strProcessor; }
    const std::string& GetTitle() const { return m_strTitle; }
    const std::string& GetInterruptFile() const { return m_strInterruptFile; }

    QListWidget* GetSourceList() const { return m_lstSources; }
    QComboBox* GetProcessorList() const { return m_cbProcessor; }
    QLineEdit* GetTitleEdit() const { return m_editTitle; }

    // Adds the file at path (full) to the dialog's list; a file the list
    // already holds is refused with a message.
    bool AddSourceFile(const std::string& path);

    void OnLinkerOptions();
    void OnAddSourceFile();
    void OnNewSourceFile();
    void OnSourceOptions();
    void OnRemoveSourceFile();
    void OnProcessorChange();

protected:
    bool OnInitDialog() override;

private:
    void OnSave();
    // The MEMORY and SECTIONS blocks of the command file; false after the message.
    bool FindBlocks();
    // Asks for a file through the settings; false on Cancel.
    bool BrowseForSource(std::string& path, const char* title, std::uint32_t flags,
                         const char* operation);
    // Makes the processor entry chosen in the list the project's, with its MEMORY block.
    bool ChangeProcessor(int index);

    CProjectDialogs& m_dialogs;
    QPushButton* m_btnRemove;
    QPushButton* m_btnOptions;
    QListWidget* m_lstSources;
    QComboBox* m_cbProcessor;
    QLineEdit* m_editTitle;
    std::string m_strTitle = "Untitled";
    std::string m_strProcessor;
    CArrayProjectSourceFile m_aSourceFiles;
    std::string m_strLinkerArgs;
    std::string m_strProjectFolder;
    std::string m_strDefaultAssemblerArgs;
    std::string m_strInterruptFile;
    CConfigSegment* m_pCmdSegment = nullptr;
    CConfigBlock* m_pMemoryBlock = nullptr;
    CConfigBlock* m_pSectionsBlock = nullptr;
};
