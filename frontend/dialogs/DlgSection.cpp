#include "frontend/dialogs/DlgSection.h"

#include "frontend/dialogs/HexNumberText.h"
#include "frontend/kit/EditHex.h"
#include "project/ProjectCmdFile.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The load type's item data: -1 for "(absolute)", a memory name's index, or this.
constexpr int kMissingData = -2;

} // namespace

CDlgSection::CDlgSection(QWidget* parent)
    : CDlgSaveBase(parent), m_stcHex(new QLabel(QStringLiteral("(hex)"), this)),
      m_stcAddress(new QLabel(QStringLiteral("Load Address:"), this)),
      m_cbLoadType(new QComboBox(this)), m_editAddress(new CEditHex(this)),
      m_editName(new QLineEdit(this)) {
    setWindowTitle(QStringLiteral("Edit Section"));
    m_editName->setObjectName(QStringLiteral("name"));
    m_cbLoadType->setObjectName(QStringLiteral("loadType"));
    m_editAddress->setObjectName(QStringLiteral("address"));
    m_editAddress->SetDigits(4);
    m_editAddress->SetUpperCase(true);
    connect(m_editName, &QLineEdit::textEdited, this, [this] { SetModified(); });
    connect(m_editAddress, &QLineEdit::textEdited, this, [this] { SetModified(); });
    connect(m_cbLoadType, &QComboBox::activated, this, [this] {
        SetModified();
        ShowAddressControls();
    });

    QPushButton* save = CreateSaveButton();
    connect(save, &QPushButton::clicked, this, &CDlgSection::OnSave);

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Section Name:"), this), 0, 0);
    layout->addWidget(m_editName, 0, 1, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("Load Type:"), this), 1, 0);
    layout->addWidget(m_cbLoadType, 1, 1, 1, 2);
    layout->addWidget(m_stcAddress, 2, 0);
    layout->addWidget(m_editAddress, 2, 1);
    layout->addWidget(m_stcHex, 2, 2);
    layout->addLayout(CreateSaveCancelRow(), 3, 0, 1, 3);
}

CDlgSection::~CDlgSection() = default;

bool CDlgSection::OnInitDialog() {
    hexnumber::Show(*m_editAddress, m_dwAddress);
    m_cbLoadType->clear();
    m_cbLoadType->addItem(QString::fromLatin1(kAbsolute), -1);
    for (std::size_t i = 0; i < m_aMemoryNames.size(); ++i)
        m_cbLoadType->addItem(QString::fromStdString(m_aMemoryNames[i]), int(i));
    int found = m_cbLoadType->findText(QString::fromStdString(m_strLoad),
                                       Qt::MatchExactly | Qt::MatchCaseSensitive);
    // As the linker reads a load: a number only when it starts with a digit,
    // so a range named DATA is not taken for the address 0xDA.
    std::uint32_t address = 0;
    const bool isAddress = hexnumber::IsAddress(m_strLoad, address);
    if (isAddress)
        hexnumber::Show(*m_editAddress, address);
    // A range that the ranges lack is still the section's placement: shown
    // as it stands, and kept by a Save, never taken for an address.
    m_strMissingRange.clear();
    if (found < 0 && !isAddress && !m_strLoad.empty()) {
        m_strMissingRange = m_strLoad;
        m_cbLoadType->addItem(QString::fromStdString(m_strLoad + kMissing), kMissingData);
        found = m_cbLoadType->count() - 1;
    }
    m_cbLoadType->setCurrentIndex(found >= 0 ? found : 0);
    ShowAddressControls();
    SetLimitedText(*m_editName, m_strName, kMaxNameLength);
    return true;
}

bool CDlgSection::IsAbsoluteSelected() const {
    return m_cbLoadType->currentIndex() <= 0;
}

std::string CDlgSection::SelectedRange() const {
    const int data = m_cbLoadType->currentData().toInt();
    if (data == kMissingData)
        return m_strMissingRange;
    return data >= 0 && std::size_t(data) < m_aMemoryNames.size() ? m_aMemoryNames[data]
                                                                   : std::string();
}

void CDlgSection::ShowAddressControls() {
    const bool absolute = IsAbsoluteSelected();
    m_stcAddress->setVisible(absolute);
    m_editAddress->setVisible(absolute);
    m_stcHex->setVisible(absolute);
}

void CDlgSection::OnSave() {
    std::string name;
    if (!GetLimitedText(*m_editName, kMaxNameLength, name))
        return;
    // Refused here, while the user can still mend it: the command file is
    // written only after every dialog has closed.
    if (!CheckName(*m_editName, CProjectCmdFile::SectionNameRefusal(name)))
        return;
    const bool absolute = IsAbsoluteSelected();
    if (absolute && !CheckName(*m_editAddress, hexnumber::Refusal(*m_editAddress, "load address")))
        return;
    const std::string load = absolute ? hexnumber::Text(*m_editAddress) : SelectedRange();
    if (!absolute && !CheckName(*m_cbLoadType, CProjectCmdFile::LoadRangeRefusal(load)))
        return;
    m_strName = name;
    m_strLoad = load;
    done(QDialog::Accepted);
}
