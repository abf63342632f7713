// The environment's real message boxes: what they show of a text that holds
// markup, raw bytes or a whole huge line of a file, at start-up and in
// questions.
#include "frontend/shell/QtMessageHook.h"
#include "tests/frontend/ModalScript.h"
#include "tests/frontend/ShellFixture.h"

#include <QLabel>
#include <QScreen>

using namespace shelltest;

namespace {

class MessageBoxTest : public ShellTest {
protected:
    // Starts the frame on a last project whose second line is line; the box
    // that reports it is read and closed.
    void StartOnProjectWithLine(const std::string& line) {
        // The line in the middle has no name-value pair, so loading stops there and the box quotes
        // the whole line after the kNoPair prefix, which is what each test compares.
        m_folder.WriteFile("proj/bad.prj", "ProjectTitle=T\n" + line +
                                               "\nDebugFile=t.dbg\nProcessor=MSP430F149\n");
        UseInstallation(kInstallation, m_folder.File("proj/bad.prj"));
        {
            // The script lives in its own block so that it is set up before MakeFrame shows the
            // box and ends once MakeFrame returns.
            ModalScript script;
            script.Then("VALDIREK", [this](QWidget& window) {
                auto* box = qobject_cast<QMessageBox*>(&window);
                // A failed ASSERT here only returns from the lambda, so the box is then never
                // clicked.
                ASSERT_NE(box, nullptr);
                // The zero-width break chances only let the label wrap.
                m_text = box->text().remove(QChar(0x200B));
                // Both the box's format and its inner label's format are kept, because the label
                // shows the text and could differ from the box setting.
                m_format = box->textFormat();
                if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
                    m_labelFormat = label->textFormat();
                m_size = box->size();
                // Clicking Ok ends the modal box so that MakeFrame can return.
                box->button(QMessageBox::Ok)->click();
            });
            MakeFrame();
        }
        // The failed load leaves the frame without a project.
        EXPECT_EQ(m_frame->GetProject(), nullptr);
    }

    CQtMessageHook m_qtHook;
    // m_qtHook is declared first, so it is built before the scope that installs it and outlives
    // it.
    platform::ScopedMessageHook m_qtScope{m_qtHook};
    QString m_text;
    Qt::TextFormat m_format = Qt::AutoText;
    Qt::TextFormat m_labelFormat = Qt::AutoText;
    QSize m_size;
};

// The prefix is 47 characters long, which sets how much of a cut line is left after it.
const char kNoPair[] = "Could not find name-value pair in project line ";

} // namespace

TEST_F(MessageBoxTest, AProjectLineWithMarkupIsShownAsItStands) {
    StartOnProjectWithLine("<b>BOLD</b> <h1>big</h1>");
    EXPECT_EQ(m_text.toStdString(), std::string(kNoPair) + "<b>BOLD</b> <h1>big</h1>");
    EXPECT_EQ(m_format, Qt::PlainText);
    EXPECT_EQ(m_labelFormat, Qt::PlainText);
}

TEST_F(MessageBoxTest, AHugeProjectLineIsCutToAFewCharactersInASmallBox) {
    // 1 << 20 is 1,048,576 'x' characters on one line.
    StartOnProjectWithLine(std::string(1 << 20, 'x'));
    const std::string shown = m_text.toStdString();
    // The whole message is one line cut to kMaxLineLength characters plus "...". With a limit of
    // 200 that is 47 prefix characters, 153 x's and the dots: 203 in all.
    EXPECT_EQ(shown.size(), std::size_t(CQtMessageHook::kMaxLineLength) + 3);
    // rfind(..., 0) == 0 checks that the text starts with the prefix and at least 20 x's.
    EXPECT_EQ(shown.rfind(kNoPair + std::string(20, 'x'), 0), 0u) << shown.substr(0, 80);
    // The cut falls inside the run of x's, so one x comes just before the dots.
    EXPECT_EQ(shown.substr(shown.size() - 4), "x...");
    EXPECT_EQ(m_format, Qt::PlainText);
    const QSize screen = QApplication::primaryScreen()->availableSize();
    EXPECT_LT(m_size.width(), screen.width());
    EXPECT_LT(m_size.height(), screen.height());
}

TEST_F(MessageBoxTest, AProjectLineWithRawBytesShowsThemEscaped) {
    // The tab and the valid two-byte UTF-8 letters stay as they are. The bell and each byte of the
    // invalid \xff\xfe pair become \xNN escapes.
    StartOnProjectWithLine("tab\there, bell\a, \xc3\xa9t\xc3\xa9, broken \xff\xfe");
    EXPECT_EQ(m_text, QString::fromUtf8(std::string(kNoPair) +
                                        "tab\there, bell\\x07, \xc3\xa9t\xc3\xa9, broken \\xff\\xfe"));
}

TEST(QtMessageHook, ABoxTextIsEscapedAndBoundedLineByLine) {
    const std::string longLine(300, 'a');
    const std::string cut = std::string(200, 'a') + "...";
    std::string manyLines;
    for (int i = 1; i <= 30; ++i)
        manyLines += "line " + std::to_string(i) + (i < 30 ? "\n" : "");
    std::string firstLines;
    for (int i = 1; i <= CQtMessageHook::kMaxLines; ++i)
        firstLines += "line " + std::to_string(i) + "\n";
    // 199 letters and one character outside the basic plane: the cut keeps
    // the pair whole or leaves it out.
    const std::string wide = std::string(199, 'b') + "\xf0\x9f\x98\x80" + "tail";
    // These expectations take kMaxLineLength as 200: a 300-letter line keeps 200 and gains "...",
    // while exactly 200 letters gains nothing.
    const struct {
        const char* name;
        std::string text;
        std::string shown;
    } cases[] = {
        {"plain text", "Unable to find CmdFile key in t.prj", "Unable to find CmdFile key in t.prj"},
        {"lines stay lines", "Error parsing line 3\n31 4-\nwhy", "Error parsing line 3\n31 4-\nwhy"},
        {"an empty text", "", ""},
        {"markup stays", "<i>x</i> &amp;", "<i>x</i> &amp;"},
        {"control bytes", std::string("a\x1b[31m\0b\r", 9), "a\\x1b[31m\\x00b\\x0d"},
        {"broken UTF-8", "\xe2\x82 \xc3\xa9", "\\xe2\\x82 \xc3\xa9"},
        {"escapes already made stay as they are", "a\\x07", "a\\x07"},
        {"a long line", longLine + "\nnext", cut + "\nnext"},
        {"a line of exactly the limit", std::string(200, 'c'), std::string(200, 'c')},
        {"many lines", manyLines, firstLines + "..."},
        {"a pair at the cut", wide, std::string(199, 'b') + "..."},
    };
    // SCOPED_TRACE names the case in any failure, since one loop checks them all.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CQtMessageHook::BoxText(c.text).toStdString(), c.shown);
    }
}

TEST(QtMessageHook, QuestionsShowTheirTextPlainAndBounded) {
    CQtMessageHook hook;
    QString text;
    Qt::TextFormat format = Qt::AutoText;
    platform::MessageAnswer answer = platform::MessageAnswer::Cancel;
    {
        ModalScript script;
        script.Then("VALDIREK", [&](QWidget& window) {
            auto* box = qobject_cast<QMessageBox*>(&window);
            ASSERT_NE(box, nullptr);
            text = box->text().remove(QChar(0x200B));
            format = box->textFormat();
            box->button(QMessageBox::Discard)->click();
        });
        // "Save changes to <b>" is 19 characters, so the 519-character line keeps 181 n's and the
        // dots, and the "?" is cut off.
        answer = hook.AskQuestion("VALDIREK", "Save changes to <b>" + std::string(500, 'n') + "?",
                                  platform::MessageIcon::Warning,
                                  platform::MessageButtons::SaveDiscardCancel);
    }
    // The answer follows the button the script clicked.
    EXPECT_EQ(answer, platform::MessageAnswer::Discard);
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_EQ(text.toStdString(), "Save changes to <b>" + std::string(200 - 19, 'n') + "...");
}
