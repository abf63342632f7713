/*
 * Routes messages, questions and beeps to the user. A process-wide atomic pointer picks the
 * installed hook, falling back to the console. An optional message thread, registered together
 * with its hand-off function under a mutex, is given the boxes raised on other threads. Scoped
 * installers save what they replace and restore it when they end, so they must end in reverse
 * order. A recording hook keeps messages, questions and beeps for inspection and answers questions
 * from a script.
 */
#include "platform/MessageHook.h"

#include "platform/Format.h"

#include <atomic>
#include <cstdio>
#include <utility>

namespace platform {

namespace {
// Used whenever no hook is installed.
ConsoleMessageHook g_consoleHook;
// The one hook of the process; null means the console.
std::atomic<MessageHook*> g_installedHook{nullptr};

// The message thread and how boxes reach it; no thread id means none is
// installed. The mutex is held while a box is handed off, so that the
// hand-off cannot be withdrawn under a caller.
std::mutex g_messageThreadMutex;
std::thread::id g_messageThread;
ScopedMessageThread::HandOff g_handOff;

// Hands the task to the message thread when one is installed and this is
// not it; false when the caller must run it itself.
bool HandOffToMessageThread(ScopedMessageThread::Task& task) {
    std::lock_guard lock(g_messageThreadMutex);
    // With no thread registered, or when the caller is the message thread itself, the caller shows
    // the box directly.
    if (g_messageThread == std::thread::id() || g_messageThread == std::this_thread::get_id())
        return false;
    // It is called under the mutex, so a ScopedMessageThread ending on another thread cannot
    // replace g_handOff during the call.
    g_handOff(std::move(task));
    return true;
}

bool ShowElsewhere(std::string_view caption, std::string_view text, MessageIcon icon) {
    // The views are copied into the task, which may run on the message thread after this call has
    // returned.
    ScopedMessageThread::Task task = [caption = std::string(caption), text = std::string(text),
                                      icon] {
        // The hook is looked up when the task runs, so it is the one current at that time.
        CurrentMessageHook().ShowMessage(caption, text, icon);
    };
    return HandOffToMessageThread(task);
}
} // namespace

MessageAnswer CautiousAnswer(MessageButtons buttons) {
    // YesNo has no Cancel button, so No serves as the refusal there; every other button set gets
    // Cancel.
    return buttons == MessageButtons::YesNo ? MessageAnswer::No : MessageAnswer::Cancel;
}

MessageAnswer MessageHook::AskQuestion(std::string_view caption, std::string_view text,
                                       MessageIcon icon, MessageButtons buttons) {
    // The base hook shows the question as a plain message and gives the cautious answer.
    ShowMessage(caption, text, icon);
    return CautiousAnswer(buttons);
}

void ConsoleMessageHook::ShowMessage(std::string_view caption, std::string_view text, MessageIcon) {
    // Stdout is flushed first so that output already buffered appears before the message on a
    // shared terminal.
    std::fflush(stdout);
    std::fprintf(stderr, "%.*s: %.*s\n", int(caption.size()), caption.data(), int(text.size()),
                 text.data());
    std::fflush(stderr);
}

MessageHook& CurrentMessageHook() {
    MessageHook* hook = g_installedHook.load();
    return hook != nullptr ? *hook : g_consoleHook;
}

// Exchange installs the hook and keeps the previous one in a single atomic step; the destructor
// puts that one back.
ScopedMessageHook::ScopedMessageHook(MessageHook& hook)
    : m_previous(g_installedHook.exchange(&hook)) {}

ScopedMessageHook::~ScopedMessageHook() {
    g_installedHook.store(m_previous);
}

ScopedMessageThread::ScopedMessageThread(HandOff handOff) {
    std::lock_guard lock(g_messageThreadMutex);
    // The previous thread and hand-off are kept so that nested registrations unwind to the outer
    // one.
    m_previousThread = std::exchange(g_messageThread, std::this_thread::get_id());
    m_previousHandOff = std::exchange(g_handOff, std::move(handOff));
}

ScopedMessageThread::~ScopedMessageThread() {
    std::lock_guard lock(g_messageThreadMutex);
    g_messageThread = m_previousThread;
    g_handOff = std::move(m_previousHandOff);
}

void ShowMessageBox(std::string_view caption, std::string_view text, MessageIcon icon) {
    if (!ShowElsewhere(caption, text, icon))
        CurrentMessageHook().ShowMessage(caption, text, icon);
}

MessageAnswer AskMessageBox(std::string_view caption, std::string_view text, MessageButtons buttons,
                            MessageIcon icon) {
    // The handed-off task only shows the text and no answer comes back, so the caller gets the
    // cautious answer.
    if (ShowElsewhere(caption, text, icon))
        return CautiousAnswer(buttons);
    return CurrentMessageHook().AskQuestion(caption, text, icon, buttons);
}

void DefaultBeep() {
    ScopedMessageThread::Task task = [] { CurrentMessageHook().Beep(); };
    if (!HandOffToMessageThread(task))
        CurrentMessageHook().Beep();
}

std::string CriticalErrorText(std::string_view className, std::string_view operation,
                              std::string_view failure) {
    // Failure "Bad index", class "CList" and operation "GetAt" give "Bad index in CList::GetAt()",
    // a blank line, then the vendor line.
    return Format("%.*s in %.*s::%.*s()\n\nContact program vendor\n", int(failure.size()),
                  failure.data(), int(className.size()), className.data(), int(operation.size()),
                  operation.data());
}

std::string ReportCriticalError(std::string_view className, std::string_view operation,
                                std::string_view failure) {
    std::string text = CriticalErrorText(className, operation, failure);
    // The caption is the class name followed by " Critical Error"; the same text is also returned
    // to the caller.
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

MessageAnswer RecordingMessageHook::AskQuestion(std::string_view caption, std::string_view text,
                                                MessageIcon, MessageButtons buttons) {
    std::lock_guard lock(m_mutex);
    // Scripted answers are given in order; once the script is used up, each question gets the
    // cautious answer.
    const MessageAnswer answer =
        m_nextAnswer < m_script.size() ? m_script[m_nextAnswer++] : CautiousAnswer(buttons);
    m_questions.push_back({std::string(caption), std::string(text), buttons, answer});
    return answer;
}

void RecordingMessageHook::ScriptAnswers(std::vector<MessageAnswer> answers) {
    std::lock_guard lock(m_mutex);
    // Answers already used are dropped before the new ones are appended: a script of Yes, No with
    // one used, plus Cancel, becomes No, Cancel.
    m_script.erase(m_script.begin(), m_script.begin() + std::ptrdiff_t(m_nextAnswer));
    m_nextAnswer = 0;
    m_script.insert(m_script.end(), answers.begin(), answers.end());
}

std::vector<RecordingMessageHook::Message> RecordingMessageHook::Messages() const {
    std::lock_guard lock(m_mutex);
    return m_messages;
}

std::vector<RecordingMessageHook::Question> RecordingMessageHook::Questions() const {
    std::lock_guard lock(m_mutex);
    return m_questions;
}

int RecordingMessageHook::Beeps() const {
    std::lock_guard lock(m_mutex);
    return m_beeps;
}

// This also drops the script and the count of used answers, so later questions get cautious
// answers until a new script is given.
void RecordingMessageHook::Clear() {
    std::lock_guard lock(m_mutex);
    m_messages.clear();
    m_questions.clear();
    m_script.clear();
    m_nextAnswer = 0;
    m_beeps = 0;
}

} // namespace platform
