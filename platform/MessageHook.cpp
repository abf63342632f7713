#include "platform/MessageHook.h"

#include "platform/Format.h"

#include <atomic>
#include <cstdio>

namespace platform {

namespace {
ConsoleMessageHook g_consoleHook;
// The one hook of the process; null means the console.
std::atomic<MessageHook*> g_installedHook{nullptr};
} // namespace

void ConsoleMessageHook::ShowMessage(std::string_view caption, std::string_view text, MessageIcon) {
    std::fflush(stdout);
    std::fprintf(stderr, "%.*s: %.*s\n", int(caption.size()), caption.data(), int(text.size()),
                 text.data());
    std::fflush(stderr);
}

MessageHook& CurrentMessageHook() {
    MessageHook* hook = g_installedHook.load();
    return hook != nullptr ? *hook : g_consoleHook;
}

ScopedMessageHook::ScopedMessageHook(MessageHook& hook)
    : m_previous(g_installedHook.exchange(&hook)) {}

ScopedMessageHook::~ScopedMessageHook() {
    g_installedHook.store(m_previous);
}

void ShowMessageBox(std::string_view caption, std::string_view text, MessageIcon icon) {
    CurrentMessageHook().ShowMessage(caption, text, icon);
}

void DefaultBeep() {
    CurrentMessageHook().Beep();
}

std::string CriticalErrorText(std::string_view className, std::string_view operation,
                              std::string_view failure) {
    return Format("%.*s in %.*s::%.*s()\n\nContact program vendor\n", int(failure.size()),
                  failure.data(), int(className.size()), className.data(), int(operation.size()),
                  operation.data());
}

std::string ReportCriticalError(std::string_view className, std::string_view operation,
                                std::string_view failure) {
    std::string text = CriticalErrorText(className, operation, failure);
    ShowMessageBox(std::string(className) + " Critical Error", text, MessageIcon::Stop);
    return text;
}

void RecordingMessageHook::ShowMessage(std::string_view caption, std::string_view text,
                                       MessageIcon icon) {
    std::lock_guard lock(m_mutex);
    m_messages.push_back({std::string(caption), std::string(text), icon});
}

void RecordingMessageHook::Beep() {
    std::lock_guard lock(m_mutex);
    ++m_beeps;
}

std::vector<RecordingMessageHook::Message> RecordingMessageHook::Messages() const {
    std::lock_guard lock(m_mutex);
    return m_messages;
}

int RecordingMessageHook::Beeps() const {
    std::lock_guard lock(m_mutex);
    return m_beeps;
}

} // namespace platform
