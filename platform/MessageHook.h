#pragma once
// Message boxes and the default beep go through one hook: the console tools
// print to stderr, the environment shows dialogs, tests install a recorder.
//
// Thread contract. A box or beep is raised wherever a failure is found: on
// the user-interface thread, on the build thread, and on the run thread with
// the processor's lock held (the processor reports its critical errors from
// inside Step). So:
// - Without a message thread (see ScopedMessageThread), the hook's
//   ShowMessage and Beep are called on the raising thread, with whatever
//   locks it holds. Such a hook must not block and must never call back into
//   the engine; the console hook and the recorder only print or record.
// - With a message thread installed, the hook is called on that thread only:
//   a box or beep raised on any other thread is handed to it without
//   blocking, and the raiser goes on at once.
// - A question waits for the user's answer, which a worker must never do:
//   asked off the message thread it is shown as a plain message and answered
//   at once with CautiousAnswer.
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace platform {

enum class MessageIcon { None, Stop, Warning, Information, Question };

// The buttons of a question box, and the button the user pressed.
enum class MessageButtons { OkCancel, YesNo, YesNoCancel, SaveDiscardCancel };
enum class MessageAnswer { Ok, Cancel, Yes, No, Save, Discard };

// The answer that loses nothing and starts nothing: Cancel where the box has
// it, else No.
MessageAnswer CautiousAnswer(MessageButtons buttons);

class MessageHook {
public:
    virtual ~MessageHook() = default;
    virtual void ShowMessage(std::string_view caption, std::string_view text, MessageIcon icon) = 0;
    virtual void Beep() = 0;
    // A question; the button pressed. A hook that cannot ask (a console
    // tool) shows the question as a message and answers CautiousAnswer.
    virtual MessageAnswer AskQuestion(std::string_view caption, std::string_view text,
                                      MessageIcon icon, MessageButtons buttons);
};

// Writes "<caption>: <text>" to stderr; the beep is silent.
class ConsoleMessageHook final : public MessageHook {
public:
    void ShowMessage(std::string_view caption, std::string_view text, MessageIcon icon) override;
    void Beep() override {}
};

// The hook in force; the console hook unless one is installed.
MessageHook& CurrentMessageHook();
// Installs a hook for the scope's lifetime and restores the previous one.
class ScopedMessageHook {
public:
    explicit ScopedMessageHook(MessageHook& hook);
    ~ScopedMessageHook();
    ScopedMessageHook(const ScopedMessageHook&) = delete;
    ScopedMessageHook& operator=(const ScopedMessageHook&) = delete;

private:
    MessageHook* m_previous;
};

// Makes the constructing thread the message thread for the scope's
// lifetime. A box or beep raised on another thread becomes a task handed to
// handOff, which must queue it for the message thread and return at once
// (it is called with a lock of this class held); the message thread runs the
// task, which calls the hook in force then. The destructor waits for a
// hand-off in progress, so none starts after it.
class ScopedMessageThread {
public:
    using Task = std::function<void()>;
    using HandOff = std::function<void(Task)>;
    explicit ScopedMessageThread(HandOff handOff);
    ~ScopedMessageThread();
    ScopedMessageThread(const ScopedMessageThread&) = delete;
    ScopedMessageThread& operator=(const ScopedMessageThread&) = delete;

private:
    std::thread::id m_previousThread;
    HandOff m_previousHandOff;
};

void ShowMessageBox(std::string_view caption, std::string_view text,
                    MessageIcon icon = MessageIcon::None);
// The button pressed; see the thread contract above for a question raised
// off the message thread.
[[nodiscard]] MessageAnswer AskMessageBox(std::string_view caption, std::string_view text,
                                          MessageButtons buttons,
                                          MessageIcon icon = MessageIcon::Question);
void DefaultBeep();

// "<failure> in <className>::<operation>()\n\nContact program vendor\n"
std::string CriticalErrorText(std::string_view className, std::string_view operation,
                              std::string_view failure);
// Shows the critical-error box (stop icon, caption "<className> Critical
// Error") and returns its text, which most classes keep as their last error.
std::string ReportCriticalError(std::string_view className, std::string_view operation,
                                std::string_view failure);

// Records what was shown and answers questions from a script, for tests.
class RecordingMessageHook final : public MessageHook {
public:
    struct Message {
        std::string caption;
        std::string text;
        MessageIcon icon;
    };
    struct Question {
        std::string caption;
        std::string text;
        MessageButtons buttons;
        MessageAnswer answer; // what the script gave
    };
    void ShowMessage(std::string_view caption, std::string_view text, MessageIcon icon) override;
    void Beep() override;
    // The next scripted answer; CautiousAnswer once the script has run out.
    MessageAnswer AskQuestion(std::string_view caption, std::string_view text, MessageIcon icon,
                              MessageButtons buttons) override;

    // Answers for the coming questions, in order.
    void ScriptAnswers(std::vector<MessageAnswer> answers);
    std::vector<Message> Messages() const;
    std::vector<Question> Questions() const;
    int Beeps() const;
    // Forgets what was shown, asked, beeped and scripted.
    void Clear();

private:
    mutable std::mutex m_mutex;
    std::vector<Message> m_messages;
    std::vector<Question> m_questions;
    std::vector<MessageAnswer> m_script;
    std::size_t m_nextAnswer = 0;
    int m_beeps = 0;
};

} // namespace platform
