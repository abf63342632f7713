/*
 * A dialog for one source file's assembler arguments. The caller sets the caption and the
 * arguments, OnInitDialog copies them into a read-only caption line and an editable options line,
 * and Save copies the edited text back before closing as Accepted.
 */
#include "frontend/dialogs/DlgAssemblerOptions.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

CDlgAssemblerOptions::CDlgAssemblerOptions(QWidget* parent)
    : CDlgSaveBase(parent), m_editCaption(new QLineEdit(this)), m_editOptions(new QLineEdit(this)) {
    setWindowTitle(QStringLiteral("Assembler Options"));
    m_editCaption->setObjectName(QStringLiteral("caption"));
    m_editCaption->setReadOnly(true);
    // NoFocus keeps the caption out of the tab chain, so focus starts and stays on the options
    // line.
    m_editCaption->setFocusPolicy(Qt::NoFocus);
    m_editOptions->setObjectName(QStringLiteral("options"));
    m_editOptions->setMinimumWidth(m_editOptions->fontMetrics().averageCharWidth() * 50);
    // textEdited fires only for user edits, not for setText, so filling the field in OnInitDialog
    // does not count as a modification.
    connect(m_editOptions, &QLineEdit::textEdited, this, [this] { SetModified(); });

    QPushButton* save = CreateSaveButton();
    save->setDefault(true);
    connect(save, &QPushButton::clicked, this, &CDlgAssemblerOptions::OnSave);

    auto* layout = new QGridLayout(this);
    layout->addWidget(m_editCaption, 0, 0, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("Other command-line options:"), this), 1, 0, 1, 2);
    layout->addWidget(m_editOptions, 2, 0, 1, 2);
    layout->addLayout(CreateSaveCancelRow(), 3, 0, 1, 2);
    m_editOptions->setFocus();
}

CDlgAssemblerOptions::~CDlgAssemblerOptions() = default;

bool CDlgAssemblerOptions::OnInitDialog() {
    m_editCaption->setText(QString::fromStdString(m_strCaption));
    m_editOptions->setText(QString::fromStdString(m_strArguments));
    return true;
}

void CDlgAssemblerOptions::OnSave() {
    // Only Save writes the arguments back; after Cancel, GetArguments still returns what the
    // caller set.
    m_strArguments = m_editOptions->text().toStdString();
    done(QDialog::Accepted);
}
