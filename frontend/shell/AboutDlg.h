#pragma once
// The About box: the program's name and version, the maker's notice and a
// picture, closed with OK.
#include <QDialog>

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
};
