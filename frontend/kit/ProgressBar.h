#pragma once
// A progress control in the main frame's message pane while a file is read
// or saved: the message ("Reading:", "Saving:") stands in the pane and the
// control fills a share of the space after it. It lives for one operation;
// when it goes, the pane shows "Ready" again.
#include <QProgressBar>
#include <QRect>
#include <QString>

class QStatusBar;

class CProgressBar : public QProgressBar {
    Q_OBJECT
public:
    // No control in the status bar yet.
    CProgressBar();
    // Create at once.
    CProgressBar(const QString& message, int sizePercent = 100, int highest = 100);
    ~CProgressBar() override;

    // Puts the control in the main frame's status bar; false without one.
    bool Create(const QString& message, int sizePercent = 100, int highest = 100);

    // Each shows the control first and answers the previous position (the
    // previous step for SetStep); 0 while the control was not created.
    int SetPos(int position);
    int OffsetPos(int offset);
    int SetStep(int step);
    // Advances by the step, starting again at the lowest value past the highest.
    int StepIt();

    // Places the control after the message in the message pane.
    void Resize();

    // Where the control goes in a message pane: after the message and two
    // spaces, sizePercent of what is left wide, a tenth of the pane's height
    // in from the top and the bottom.
    static QRect PlaceInPane(const QRect& pane, int messageWidth, int twoSpacesWidth,
                             int sizePercent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static QStatusBar* FindStatusBar();
    bool Prepare();
    void Place(QStatusBar& bar);

    bool m_bCreated = false;
    int m_nSize = 100;
    int m_step = 10;
    QString m_strMessage;
};
