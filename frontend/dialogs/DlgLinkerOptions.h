#pragma once
// "Linker Options": a project's linker arguments and the MEMORY and
// SECTIONS blocks of its linker command file, shown as two lists whose rows
// are edited in the memory-segment and section dialogs. The dialog works on
// blocks that its caller owns (copies, taken over only after Save); every
// row carries the item it shows. Save is the default button.
#include "frontend/dialogs/DlgSaveBase.h"

#include <string>

class CConfigBlock;
class CConfigItem;
class CReportList;
class QLineEdit;

class CDlgLinkerOptions final : public CDlgSaveBase {
    Q_OBJECT
public:
    explicit CDlgLinkerOptions(QWidget* parent = nullptr);
    ~CDlgLinkerOptions() override;

    void SetCaptionText(const std::string& text) { m_strCaption = text; }
    // In: the project's linker arguments; out, after Save: the edited text.
    void SetLinkerArguments(const std::string& arguments) { m_strLinkerArguments = arguments; }
    const std::string& GetLinkerArguments() const { return m_strLinkerArguments; }
    void SetMemoryBlock(CConfigBlock* block) { m_pMemoryBlock = block; }
    void SetSectionsBlock(CConfigBlock* block) { m_pSectionsBlock = block; }

    CReportList* GetMemoryList() const { return m_lstMemory; }
    CReportList* GetSectionsList() const { return m_lstSections; }
    QLineEdit* GetOptionsEdit() const { return m_editOptions; }

    // A MEMORY item's name as range name and access letters: "name(flags)";
    // a name without parentheses gets every access. A garbled name is
    // repaired after a warning.
    void SplitRangeName(const std::string& text, std::string& name, std::string& flags);

    void OnMemoryAdd();
    void OnMemoryEdit();
    void OnMemoryRemove();
    void OnSectionsAdd();
    void OnSectionsEdit();
    void OnSectionsRemove();

protected:
    bool OnInitDialog() override;

private:
    void OnSave();
    int InsertMemoryRow(CConfigItem* item);
    int InsertSectionRow(CConfigItem* item);
    // Takes the selected row's item out of the block and deletes both.
    void RemoveSelectedRow(CReportList& list, CConfigBlock& block);
    // The item of the selected row; null without one.
    static CConfigItem* SelectedItem(const CReportList& list, int& row);
    // Runs a section dialog on name and load; true on Save.
    bool RunSectionDialog(std::string& name, std::string& load);

    CReportList* m_lstMemory;
    CReportList* m_lstSections;
    QLineEdit* m_editCaption;
    QLineEdit* m_editOptions;
    std::string m_strCaption;
    std::string m_strLinkerArguments;
    CConfigBlock* m_pMemoryBlock = nullptr;
    CConfigBlock* m_pSectionsBlock = nullptr;
};
