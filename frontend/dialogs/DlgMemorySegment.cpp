/*
 * Edits one MEMORY range. OnInitDialog, run by the base DoModal, turns the range's access letters
 * into four check boxes and its origin and length text into hexadecimal edits, and refuses to open
 * when either number does not scan. User edits and clicks mark the dialog modified, which enables
 * Save. OnSave checks the name length, the name with its access letters, and both numbers, and
 * focuses the first field that is refused. Only after every check passes does it write the four
 * strings back and accept, so the getters keep the caller's values after Cancel or a refusal.
 */
#include "frontend/dialogs/DlgMemorySegment.h"

#include "frontend/dialogs/HexNumberText.h"
#include "frontend/kit/EditHex.h"
#include "platform/PrintableText.h"
#include "project/ProjectCmdFile.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CDlgMemorySegment::CDlgMemorySegment(QWidget* parent)
    : CDlgSaveBase(parent), m_editOrigin(new CEditHex(this)), m_editSize(new CEditHex(this)),
      m_editName(new QLineEdit(this)) {
    setWindowTitle(QStringLiteral("Edit Memory Segment"));
    m_editName->setObjectName(QStringLiteral("name"));
    m_editOrigin->setObjectName(QStringLiteral("origin"));
    m_editSize->setObjectName(QStringLiteral("size"));

    auto* access = new QGroupBox(QStringLiteral("Access"), this);
    auto* accessLayout = new QVBoxLayout(access);
    auto makeCheck = [&](const char* text, const char* name) {
        auto* box = new QCheckBox(QString::fromLatin1(text), access);
        box->setObjectName(QString::fromLatin1(name));
        accessLayout->addWidget(box);
        // clicked fires only for the user's clicks, not for setChecked in OnInitDialog, so filling
        // the boxes leaves the dialog unmodified and Save disabled.
        connect(box, &QCheckBox::clicked, this, [this] { SetModified(); });
        return box;
    };
    m_chkRead = makeCheck("Read", "read");
    m_chkWrite = makeCheck("Write", "write");
    m_chkInitialized = makeCheck("Initialized", "initialized");
    m_chkExecutable = makeCheck("Executable", "executable");

    // textEdited, unlike textChanged, is not sent by setText, so showing the preset values does
    // not mark the dialog modified.
    for (QLineEdit* edit :
         {m_editName, static_cast<QLineEdit*>(m_editOrigin), static_cast<QLineEdit*>(m_editSize)})
        connect(edit, &QLineEdit::textEdited, this, [this] { SetModified(); });
    for (CEditHex* edit : {m_editOrigin, m_editSize}) {
        edit->SetDigits(4);
        edit->SetUpperCase(true);
    }

    QPushButton* save = CreateSaveButton();
    connect(save, &QPushButton::clicked, this, &CDlgMemorySegment::OnSave);

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Segment Name:"), this), 0, 0);
    layout->addWidget(m_editName, 0, 1, 1, 2);
    layout->addWidget(access, 1, 0, 1, 3);
    layout->addWidget(new QLabel(QStringLiteral("Origin Address:"), this), 2, 0);
    layout->addWidget(m_editOrigin, 2, 1);
    layout->addWidget(new QLabel(QStringLiteral("(hex)"), this), 2, 2);
    layout->addWidget(new QLabel(QStringLiteral("Segment Size:"), this), 3, 0);
    layout->addWidget(m_editSize, 3, 1);
    layout->addWidget(new QLabel(QStringLiteral("(hex)"), this), 3, 2);
    layout->addLayout(CreateSaveCancelRow(), 4, 0, 1, 3);
}

CDlgMemorySegment::~CDlgMemorySegment() = default;

// Scans text into a 32-bit value before showing it; on failure the message quotes text through
// PrintableText and this method does not touch the edit.
bool CDlgMemorySegment::ShowNumber(CEditHex& edit, const std::string& text, const char* what) {
    std::uint32_t value = 0;
    if (!hexnumber::Scan(text, value)) {
        ShowError("Unable to parse segment " + std::string(what) + " '" +
                  platform::PrintableText(text) + "'");
        return false;
    }
    hexnumber::Show(edit, value);
    return true;
}

bool CDlgMemorySegment::OnInitDialog() {
    bool read = false, write = false, initialized = false, executable = false;
    // Letters match in either case and any other letter is ignored, so "rx" checks Read and
    // Executable only; a repeated letter just sets the same box again.
    for (const char letter : m_strFlags) {
        switch (letter) {
        case 'R':
        case 'r':
            read = true;
            break;
        case 'W':
        case 'w':
            write = true;
            break;
        case 'I':
        case 'i':
            initialized = true;
            break;
        case 'X':
        case 'x':
            executable = true;
            break;
        default:
            break;
        }
    }
    m_chkRead->setChecked(read);
    m_chkWrite->setChecked(write);
    m_chkInitialized->setChecked(initialized);
    m_chkExecutable->setChecked(executable);
    // Origin is scanned before length, so with both bad only the origin's message appears; false
    // here makes DoModal return Rejected without showing the dialog.
    if (!ShowNumber(*m_editOrigin, m_strOrigin, "origin") ||
        !ShowNumber(*m_editSize, m_strLength, "length"))
        return false;
    // The edit's limit grows to fit a longer preset name so it shows in full, but OnSave still
    // refuses more than kMaxNameLength characters.
    SetLimitedText(*m_editName, m_strName, kMaxNameLength);
    return true;
}

std::string CDlgMemorySegment::ItemName(const std::string& name, const std::string& flags) {
    return CProjectCmdFile::MemoryItemName(name, flags);
}

// Builds the letters in the fixed order R, W, I, X whatever order they came in, so "xr" read in is
// saved as "RX"; with no box checked the result is empty.
std::string CDlgMemorySegment::CheckedFlags() const {
    std::string flags;
    if (m_chkRead->isChecked())
        flags += 'R';
    if (m_chkWrite->isChecked())
        flags += 'W';
    if (m_chkInitialized->isChecked())
        flags += 'I';
    if (m_chkExecutable->isChecked())
        flags += 'X';
    return flags;
}

void CDlgMemorySegment::OnSave() {
    std::string name;
    if (!GetLimitedText(*m_editName, kMaxNameLength, name))
        return;
    const std::string flags = CheckedFlags();
    // Refused here, while the user can still mend it: the command file is
    // written only after every dialog has closed.
    if (!CheckName(*m_editName, CProjectCmdFile::RangeNameRefusal(name, flags)) ||
        !CheckName(*m_editOrigin, hexnumber::Refusal(*m_editOrigin, "segment origin")) ||
        !CheckName(*m_editSize, hexnumber::Refusal(*m_editSize, "segment length")))
        return;
    m_strName = name;
    m_strFlags = flags;
    m_strOrigin = hexnumber::Text(*m_editOrigin);
    m_strLength = hexnumber::Text(*m_editSize);
    done(QDialog::Accepted);
}
