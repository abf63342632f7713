// Every label of the dialogs shows its whole text, in the application's
// default font and in the fixed font the environment is also used with,
// whose characters are wider than the dialog units allow for.
#include "frontend/dialogs/DlgAssemblerOptions.h"
#include "frontend/dialogs/DlgEditWatchItems.h"
#include "frontend/dialogs/DlgLinkerOptions.h"
#include "frontend/dialogs/DlgMemorySegment.h"
#include "frontend/dialogs/DlgNewProject.h"
#include "frontend/dialogs/DlgProjectSettings.h"
#include "frontend/dialogs/DlgSection.h"
#include "tests/frontend/DialogFixture.h"

#include <QApplication>
#include <QFontInfo>
#include <QImage>
#include <QLabel>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The application font for one test, and back afterwards.
class ScopedApplicationFont {
public:
    explicit ScopedApplicationFont(const QFont& font) : m_previous(QApplication::font()) {
        QApplication::setFont(font);
    }
    ~ScopedApplicationFont() { QApplication::setFont(m_previous); }

private:
    QFont m_previous;
};

void ExpectWholeLabels(QDialog& dialog) {
    dialog.show();
    QApplication::processEvents();
    const QList<QLabel*> labels = dialog.findChildren<QLabel*>();
    EXPECT_FALSE(labels.isEmpty());
    for (const QLabel* label : labels) {
        if (label->isHidden())
            continue;
        SCOPED_TRACE(label->text().toStdString());
        EXPECT_GE(label->width(), label->sizeHint().width());
        EXPECT_GE(label->height(), label->sizeHint().height());
    }
    dialog.hide();
}

// The first column, from the left, of the image's dark pixels; -1 without any.
int DarkColumnFrom(const QImage& image, int from, int to) {
    for (int x = std::max(from, 0); x < std::min(to, image.width()); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (qGray(image.pixel(x, y)) < 128)
                return x;
    return -1;
}

} // namespace

TEST_F(DialogTest, EveryDialogLabelShowsItsWholeText) {
    QFont fixed(QStringLiteral("DejaVu Sans Mono"), 10);
    ASSERT_EQ(QFontInfo(fixed).family(), QStringLiteral("DejaVu Sans Mono"));
    for (const QFont& font : {QApplication::font(), fixed}) {
        SCOPED_TRACE(font.family().toStdString());
        const ScopedApplicationFont scoped(font);
        const std::vector<std::function<std::unique_ptr<QDialog>()>> makers = {
            [] { return std::make_unique<CDlgEditWatchItems>(); },
            [] { return std::make_unique<CDlgLinkerOptions>(); },
            [] { return std::make_unique<CDlgMemorySegment>(); },
            [] { return std::make_unique<CDlgSection>(); },
            [] { return std::make_unique<CDlgNewProject>(); },
            [] { return std::make_unique<CDlgAssemblerOptions>(); },
            [this] { return std::make_unique<CDlgProjectSettings>(m_dialogs); },
        };
        for (const auto& make : makers) {
            std::unique_ptr<QDialog> dialog = make();
            SCOPED_TRACE(dialog->windowTitle().toStdString());
            ExpectWholeLabels(*dialog);
        }
    }
}

// The colon of "Current Watch Items:" is drawn: the label's place in dialog
// units holds fewer characters of this font than its text has.
TEST_F(DialogTest, TheWatchItemsLabelsShowTheirColons) {
    const ScopedApplicationFont scoped(QFont(QStringLiteral("DejaVu Sans Mono"), 10));
    CDlgEditWatchItems dialog;
    dialog.show();
    QApplication::processEvents();
    for (const QString& text : {QStringLiteral("Current Watch Items:"),
                               QStringLiteral("Available Watch Items:")}) {
        SCOPED_TRACE(text.toStdString());
        QLabel* label = nullptr;
        for (QLabel* candidate : dialog.findChildren<QLabel*>())
            if (candidate->text().startsWith(text))
                label = candidate;
        ASSERT_NE(label, nullptr);
        const QImage image = dialog.grab(label->geometry()).toImage();
        const QFontMetrics metrics(label->font());
        const int colonStart = metrics.horizontalAdvance(text.chopped(1));
        const int colonEnd = metrics.horizontalAdvance(text);
        ASSERT_GT(image.width(), 0);
        EXPECT_NE(DarkColumnFrom(image, colonStart, colonEnd), -1)
            << "label " << image.width() << " pixels wide, colon at " << colonStart;
    }
    dialog.hide();
}
