#pragma once
// "Edit Memory Segment": one range of a linker command file's MEMORY
// directive, its name, its access letters as four check boxes and its
// origin and size as hexadecimal numbers. Enter does nothing here.
#include "frontend/dialogs/DlgSaveBase.h"

#include <string>

class CEditHex;
class QCheckBox;
class QLineEdit;

class CDlgMemorySegment final : public CDlgSaveBase {
    Q_OBJECT
public:
    // The longest name the dialog saves.
    static constexpr int kMaxNameLength = 8;

    explicit CDlgMemorySegment(QWidget* parent = nullptr);
    ~CDlgMemorySegment() override;

    // In: the range as the command file gives it; out, after Save: as it is
    // to be written (flags in the order RWIX, numbers as "0%04lXh").
    void SetName(const std::string& name) { m_strName = name; }
    void SetFlags(const std::string& flags) { m_strFlags = flags; }
    void SetOrigin(const std::string& origin) { m_strOrigin = origin; }
    void SetLength(const std::string& length) { m_strLength = length; }
    const std::string& GetName() const { return m_strName; }
    const std::string& GetFlags() const { return m_strFlags; }
    const std::string& GetOrigin() const { return m_strOrigin; }
    const std::string& GetLength() const { return m_strLength; }
    // The MEMORY item's name: the range's name with its access letters in
    // parentheses, "name(flags)".
    static std::string ItemName(const std::string& name, const std::string& flags);

protected:
    bool OnInitDialog() override;

private:
    void OnSave();
    std::string CheckedFlags() const;
    // The number of text in the edit; false with the message when it does not scan.
    bool ShowNumber(CEditHex& edit, const std::string& text, const char* what);

    CEditHex* m_editOrigin;
    CEditHex* m_editSize;
    QLineEdit* m_editName;
    QCheckBox* m_chkWrite;
    QCheckBox* m_chkRead;
    QCheckBox* m_chkInitialized;
    QCheckBox* m_chkExecutable;
    std::string m_strName;
    std::string m_strFlags;
    std::string m_strOrigin;
    std::string m_strLength;
};
