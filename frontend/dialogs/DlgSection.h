#pragma once
// "Edit Section": one entry of a linker command file's SECTIONS directive,
// its name and where it is loaded: into one of the MEMORY ranges or at an
// absolute address. Enter does nothing here.
#include "frontend/dialogs/DlgSaveBase.h"

#include <cstdint>
#include <string>
#include <vector>

class CEditHex;
class QComboBox;
class QLabel;
class QLineEdit;

class CDlgSection final : public CDlgSaveBase {
    Q_OBJECT
public:
    static constexpr int kMaxNameLength = 8;
    // The load type's first entry, for a load at an address.
    static constexpr const char* kAbsolute = "(absolute)";
    // Follows the name of a range that the load names but the MEMORY ranges
    // lack (a processor change replaced them): the entry keeps that load.
    static constexpr const char* kMissing = " (missing)";

    explicit CDlgSection(QWidget* parent = nullptr);
    ~CDlgSection() override;

    // In: the entry as the command file gives it; out, after Save: the name
    // and the load as they are to be written.
    void SetName(const std::string& name) { m_strName = name; }
    void SetLoad(const std::string& load) { m_strLoad = load; }
    // The address shown for a load that is no address.
    void SetAddress(std::uint32_t address) { m_dwAddress = address; }
    // The MEMORY ranges a section can be loaded into, in the memory list's order.
    void AddMemoryName(const std::string& name) { m_aMemoryNames.push_back(name); }
    const std::string& GetName() const { return m_strName; }
    const std::string& GetLoad() const { return m_strLoad; }

    QComboBox* GetLoadTypeList() const { return m_cbLoadType; }
    // Shown only while the load is absolute.
    CEditHex* GetAddressEdit() const { return m_editAddress; }

protected:
    bool OnInitDialog() override;

private:
    void OnSave();
    void ShowAddressControls();
    bool IsAbsoluteSelected() const;
    // The range the selected load type names.
    std::string SelectedRange() const;

    QLabel* m_stcHex;
    QLabel* m_stcAddress;
    QComboBox* m_cbLoadType;
    CEditHex* m_editAddress;
    QLineEdit* m_editName;
    std::vector<std::string> m_aMemoryNames;
    // The range of a load that names none of the memory names; empty when none.
    std::string m_strMissingRange;
    std::uint32_t m_dwAddress = 0;
    std::string m_strName;
    std::string m_strLoad;
};
