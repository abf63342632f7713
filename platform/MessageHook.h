#pragma once
// Message boxes and the default beep go through one hook: the console tools
// print to stderr, the environment shows dialogs, tests install a recorder.
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class MessageIcon { None, Stop, Warning, Information, Question };

class MessageHook {
public:
    virtual ~MessageHook() = default;
    virtual void ShowMessage(std::string_view caption, std::string_view text, MessageIcon icon) = 0;
    virtual void Beep() = 0;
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

void ShowMessageBox(std::string_view caption, std::string_view text,
                    MessageIcon icon = MessageIcon::None);
void DefaultBeep();

// "<failure> in <className>::<operation>()\n\nContact program vendor\n"
std::string CriticalErrorText(std::string_view className, std::string_view operation,
                              std::string_view failure);
// Shows the critical-error box (stop icon, caption "<className> Critical
// Error") and returns its text, which most classes keep as their last error.
std::string ReportCriticalError(std::string_view className, std::string_view operation,
                                std::string_view failure);

// Records what was shown, for tests.
class RecordingMessageHook final : public MessageHook {
public:
    struct Message {
        std::string caption;
        std::string text;
        MessageIcon icon;
    };
    void ShowMessage(std::string_view caption, std::string_view text, MessageIcon icon) override;
    void Beep() override;
    std::vector<Message> Messages() const;
    int Beeps() const;

private:
    mutable std::mutex m_mutex;
    std::vector<Message> m_messages;
    int m_beeps = 0;
};

} // namespace platform
