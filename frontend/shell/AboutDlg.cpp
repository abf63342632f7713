#include "frontend/shell/AboutDlg.h"

#include "frontend/shell/ShellImages.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AboutDlg"));
    setWindowTitle(QStringLiteral("About VALDIREK"));
    // Every child below is taken over by the dialog's layout.
    auto* layout = new QGridLayout(this);
    auto* picture = new QLabel(this);
    picture->setPixmap(AboutPicture());
    // Row 0, column 0, spanning two rows and one column: the picture stays top-aligned beside both
    // text lines.
    layout->addWidget(picture, 0, 0, 2, 1, Qt::AlignTop);
    layout->addWidget(new QLabel(QStringLiteral("VALDIREK Version 1.0.3"), this), 0, 1);
    layout->addWidget(
        new QLabel(QStringLiteral("Copyright (c) Quennimar. All rights reserved."), this), 1, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    // Row 2 across both columns, under the picture and the text.
    layout->addWidget(buttons, 2, 0, 1, 2);
    setSizeGripEnabled(false);
}
