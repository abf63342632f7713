#pragma once
// Drives the modal dialogs a test opens, one step per window: a step waits
// until a window with its title is the active modal widget and then acts on
// it (keys, clicks). Polling goes on inside the nested event loops of the
// dialogs, so a step may open a further dialog that a later step handles.
// A modal window that no step takes within the time limit is a failure and
// is closed, so a test never hangs.
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

class ModalScript : public QObject {
public:
    using Action = std::function<void(QWidget&)>;

    ModalScript() { QTimer::singleShot(0, this, &ModalScript::Poll); }
    ~ModalScript() override {
        EXPECT_EQ(m_next, m_steps.size()) << "steps not run, the next for " << NextTitle();
    }

    // The step for the next window titled title.
    ModalScript& Then(const QString& title, Action action) {
        m_steps.push_back({title, std::move(action)});
        return *this;
    }
    std::size_t StepsRun() const { return m_next; }

    // Helpers for actions.
    template <class Widget> static Widget* Child(QWidget& window, const char* name) {
        auto* child = window.findChild<Widget*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << "no " << name << " in " << window.windowTitle().toStdString();
        return child;
    }
    static void Click(QWidget& window, const char* buttonName) {
        if (auto* button = Child<QAbstractButton>(window, buttonName)) {
            EXPECT_TRUE(button->isEnabled()) << buttonName;
            button->click();
        }
    }
    // A message box's text and its answer.
    static Action Answer(std::string* text, QMessageBox::StandardButton button) {
        return [text, button](QWidget& window) {
            auto* box = qobject_cast<QMessageBox*>(&window);
            ASSERT_NE(box, nullptr);
            if (text != nullptr)
                *text = box->text().toStdString();
            box->button(button)->click();
        };
    }
    // Types a path into a file dialog and opens it.
    static Action ChooseFile(const std::string& path) {
        return [path](QWidget& window) {
            auto* name = Child<QLineEdit>(window, "fileNameEdit");
            ASSERT_NE(name, nullptr);
            // A file dialog takes the path as its choice, which clears the list's
            // selection: a file selected there would win over a typed name.
            const QString text = QString::fromStdString(path);
            if (auto* files = qobject_cast<QFileDialog*>(&window))
                files->selectFile(text);
            name->setText(text);
            static_cast<QDialog&>(window).accept();
        };
    }

private:
    struct Step {
        QString title;
        Action action;
    };
    static constexpr int kPollMs = 10;
    static constexpr int kLimitMs = 15000;

    std::string NextTitle() const {
        return m_next < m_steps.size() ? m_steps[m_next].title.toStdString() : "(none)";
    }

    static std::string Text(const QWidget& window) {
        if (auto* box = qobject_cast<const QMessageBox*>(&window))
            return ": " + box->text().toStdString();
        return {};
    }

    void Poll() {
        // Scheduled first, so that polling goes on while a step's action waits
        // in a dialog of its own.
        QTimer::singleShot(kPollMs, this, &ModalScript::Poll);
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || !modal->isVisible()) {
            m_waiting = nullptr;
            return;
        }
        if (m_next < m_steps.size() && modal != m_last &&
            modal->windowTitle() == m_steps[m_next].title) {
            m_last = modal;
            m_waiting = nullptr;
            Step& step = m_steps[m_next++];
            step.action(*modal);
            return;
        }
        if (modal != m_waiting) {
            m_waiting = modal;
            m_since.start();
        } else if (m_since.elapsed() > kLimitMs) {
            ADD_FAILURE() << "no step for the window " << modal->windowTitle().toStdString() << " ("
                          << modal->metaObject()->className() << Text(*modal)
                          << "); the next step is for " << NextTitle();
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else
                modal->close();
            m_waiting = nullptr;
        }
    }

    std::vector<Step> m_steps;
    std::size_t m_next = 0;
    QPointer<QWidget> m_last;
    QPointer<QWidget> m_waiting;
    QElapsedTimer m_since;
};
