#include "frontend/dialogs/DlgSection.h"

#include "frontend/debug/EditHex.h"
#include "frontend/dialogs/HexNumberText.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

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
    const int found = m_cbLoadType->findText(QString::fromStdString(m_strLoad),
                                             Qt::MatchExactly | Qt::MatchCaseSensitive);
    m_cbLoadType->setCurrentIndex(found >= 0 ? found : 0);
    // As the linker reads a load: a number only when it starts with a digit,
    // so a range named DATA is not taken for the address 0xDA.
    std::uint32_t address = 0;
    if (hexnumber::IsAddress(m_strLoad, address))
        hexnumber::Show(*m_editAddress, address);
    ShowAddressControls();
    SetLimitedText(*m_editName, m_strName, kMaxNameLength);
    return true;
}

bool CDlgSection::IsAbsoluteSelected() const {
    return m_cbLoadType->currentIndex() <= 0;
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
    if (!CheckItemName(*m_editName, name))
        return;
    m_strName = name;
    m_strLoad = IsAbsoluteSelected() ? hexnumber::Text(*m_editAddress)
                                     : m_cbLoadType->currentText().toStdString();
    done(QDialog::Accepted);
}
