/*
 * Asks for a new project's title and processor. DoModal first fills the processor list with the
 * preset selected and gives up without showing anything when that fails. accept, reached through
 * Create or Enter, stores the title and the chosen entry's text only when both are present.
 */
#include "frontend/dialogs/DlgNewProject.h"

#include "frontend/dialogs/DialogMessages.h"
#include "frontend/dialogs/ProcessorList.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

CDlgNewProject::CDlgNewProject(QWidget* parent)
    : QDialog(parent), m_cbProcessor(new QComboBox(this)), m_editTitle(new QLineEdit(this)),
      m_btnCreate(new QPushButton(QStringLiteral("Create"), this)) {
    setWindowTitle(QStringLiteral("New Project Properties"));
    m_editTitle->setObjectName(QStringLiteral("title"));
    // Wide enough for about thirty average characters of the dialog's font.
    m_editTitle->setMinimumWidth(m_editTitle->fontMetrics().averageCharWidth() * 30);
    m_cbProcessor->setObjectName(QStringLiteral("processor"));
    // Editable so a processor can be typed, but typed text never becomes a new entry and no
    // completion is offered.
    m_cbProcessor->setEditable(true);
    m_cbProcessor->setInsertPolicy(QComboBox::NoInsert);
    m_cbProcessor->setCompleter(nullptr);
    m_btnCreate->setObjectName(QStringLiteral("create"));
    // Create is the default button, so Enter presses it; autoDefault is off on both buttons so
    // focusing Cancel does not move the default to it.
    m_btnCreate->setAutoDefault(false);
    m_btnCreate->setDefault(true);
    connect(m_btnCreate, &QPushButton::clicked, this, &CDlgNewProject::accept);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &CDlgNewProject::reject);

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Project Title:"), this), 0, 0);
    layout->addWidget(m_editTitle, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("Processor:"), this), 1, 0);
    layout->addWidget(m_cbProcessor, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_btnCreate);
    buttons->addWidget(cancel);
    buttons->addStretch();
    layout->addLayout(buttons, 2, 0, 1, 2);
    m_editTitle->setFocus();
}

CDlgNewProject::~CDlgNewProject() = default;

int CDlgNewProject::DoModal() {
    if (!OnInitDialog())
        return QDialog::Rejected;
    return exec();
}

bool CDlgNewProject::OnInitDialog() {
    CProcessorList processors;
    if (!processors.Fill(*m_cbProcessor, m_strProcessor))
        return false;
    m_editTitle->setText(QString::fromStdString(m_strTitle));
    return true;
}

void CDlgNewProject::accept() {
    const int processor = CProcessorList::SelectedIndex(*m_cbProcessor);
    const QString title = m_editTitle->text();
    const char* problem = nullptr;
    if (processor < 0)
        problem = "You must select a processor\nor cancel the new project";
    else if (title.isEmpty())
        problem = "You must enter a project title\nor cancel the new project";
    // OK on the question returns to the dialog for another try; Cancel ends the whole dialog as
    // rejected.
    if (problem != nullptr) {
        if (!dialogmessages::AskOkCancel(problem))
            reject();
        return;
    }
    m_strTitle = title.toStdString();
    // The stored processor is the entry's own text at the selected index, not whatever is typed in
    // the edit.
    m_strProcessor = m_cbProcessor->itemText(processor).toStdString();
    QDialog::accept();
}
