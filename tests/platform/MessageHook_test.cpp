/*
 * Checks that message boxes, beeps and questions reach whichever hook is current. A
 * ScopedMessageHook installs a RecordingMessageHook for its lifetime. With no such scope, the
 * console hook writes "caption: text" to stderr and answers questions with the cautious choice. A
 * ScopedMessageThread makes the thread that creates it the message thread. Boxes, beeps and
 * questions raised on other threads are handed to its handler as tasks, and the caller goes on at
 * once. Running those tasks later delivers them to the hook. ErrorText holds "No error" until set,
 * and Take hands the text out once.
 */
#include "platform/ErrorText.h"
#include "platform/MessageHook.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

using namespace platform;

TEST(MessageHook, CriticalErrorGoesThroughTheInstalledHook) {
    RecordingMessageHook recorder;
    {
        ScopedMessageHook scope(recorder);
        // The text is built as "<message> in <class>::<method>()" followed by a vendor note. The
        // box it raises is captioned "<class> Critical Error" and carries the Stop icon.
        const std::string text = ReportCriticalError("CProjectMSP430", "Save", "Invalid state");
        EXPECT_EQ(text, "Invalid state in CProjectMSP430::Save()\n\nContact program vendor\n");
        // This beep is counted by the recorder because the scope is still active. The count of 1
        // checked below shows DefaultBeep goes through the hook.
        DefaultBeep();
    }
    const auto messages = recorder.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption, "CProjectMSP430 Critical Error");
    EXPECT_EQ(messages[0].icon, MessageIcon::Stop);
    EXPECT_EQ(recorder.Beeps(), 1);
    // Once the scope has ended, the hook that was current before it is restored, so the recorder
    // is no longer reached.
    EXPECT_NE(&CurrentMessageHook(), &recorder);
}

TEST(MessageHook, ConsoleHookWritesCaptionAndTextToStderr) {
    testing::internal::CaptureStderr();
    // No scoped hook is installed here, so the console hook prints the caption, ": ", the text and
    // a newline.
    ShowMessageBox("TORMEXAL", "Out of memory");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "TORMEXAL: Out of memory\n");
}

TEST(ErrorText, StartsAsNoErrorAndTakeEmptiesIt) {
    ErrorText error;
    EXPECT_EQ(error.Get(), "No error");
    error.Set("Unable to open file x");
    // Take returns the text and leaves an empty string, so a later Get yields "" and not the old
    // message.
    EXPECT_EQ(error.Take(), "Unable to open file x");
    EXPECT_EQ(error.Get(), "");
}

TEST(MessageHook, QuestionsTakeScriptedAnswersThenTheCautiousOne) {
    RecordingMessageHook recorder;
    ScopedMessageHook scope(recorder);
    // The scripted answers are used in order. Once they run out, the recorder gives the cautious
    // answer for the button set: Cancel for SaveDiscardCancel and No for YesNo.
    recorder.ScriptAnswers({MessageAnswer::Yes, MessageAnswer::Discard});
    EXPECT_EQ(AskMessageBox("VALDIREK", "Close all source windows?", MessageButtons::YesNo),
              MessageAnswer::Yes);
    EXPECT_EQ(
        AskMessageBox("VALDIREK", "Save changes to a.asm?", MessageButtons::SaveDiscardCancel),
        MessageAnswer::Discard);
    // The script has run out: nothing is lost by the answer given.
    EXPECT_EQ(
        AskMessageBox("VALDIREK", "Save changes to b.asm?", MessageButtons::SaveDiscardCancel),
        MessageAnswer::Cancel);
    EXPECT_EQ(AskMessageBox("VALDIREK", "Really?", MessageButtons::YesNo), MessageAnswer::No);
    const auto questions = recorder.Questions();
    // Every question is recorded, including those answered after the script ran out. Questions are
    // kept apart from plain messages, so Messages stays empty.
    ASSERT_EQ(questions.size(), 4u);
    EXPECT_EQ(questions[1].text, "Save changes to a.asm?");
    EXPECT_EQ(questions[1].buttons, MessageButtons::SaveDiscardCancel);
    EXPECT_TRUE(recorder.Messages().empty());
}

TEST(MessageHook, ConsoleAnswersQuestionsCautiouslyAfterPrintingThem) {
    testing::internal::CaptureStderr();
    // The console prints the question and answers Cancel for OkCancel without reading any input.
    EXPECT_EQ(AskMessageBox("TORMEXAL", "Overwrite?", MessageButtons::OkCancel),
              MessageAnswer::Cancel);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "TORMEXAL: Overwrite?\n");
}

TEST(MessageHook, BoxesRaisedOffTheMessageThreadAreQueuedAndTheRaiserGoesOn) {
    RecordingMessageHook recorder;
    ScopedMessageHook scope(recorder);
    std::mutex queueMutex;
    std::vector<ScopedMessageThread::Task> queued;
    MessageAnswer workerAnswer = MessageAnswer::Yes;
    {
        // The handler only stores each task instead of running it. The mutex is needed because the
        // handler is called from the worker thread.
        ScopedMessageThread messageThread([&](ScopedMessageThread::Task task) {
            std::lock_guard lock(queueMutex);
            queued.push_back(std::move(task));
        });
        std::thread worker([&] {
            ShowMessageBox("CMSP430 Critical Error", "Invalid register index", MessageIcon::Stop);
            DefaultBeep();
            // Off the message thread, the question gets Cancel at once, as checked below. It is
            // queued as a plain message showing its text, so Questions stays empty afterwards.
            workerAnswer = AskMessageBox("VALDIREK", "Go on?", MessageButtons::YesNoCancel);
        });
        // The join can return because none of the three calls waited for its queued task to run.
        worker.join(); // it never waited for this thread
        EXPECT_EQ(workerAnswer, MessageAnswer::Cancel);
        EXPECT_TRUE(recorder.Messages().empty());
        EXPECT_EQ(recorder.Beeps(), 0);

        // On the message thread itself nothing is queued.
        DefaultBeep();
        EXPECT_EQ(recorder.Beeps(), 1);
    }
    // Withdrawn: a worker's box is shown on its own thread again.
    std::thread([] { ShowMessageBox("late", "shown at once"); }).join();
    // After the ScopedMessageThread is destroyed, a box raised on a new thread reaches the
    // recorder directly, so this late box is the first message.
    ASSERT_EQ(recorder.Messages().size(), 1u);
    // Running the queued tasks now delivers the worker's box, beep and question in order. That
    // gives three messages, with the late box first, and two beeps: one direct and one queued.
    for (auto& task : queued)
        task();
    const auto messages = recorder.Messages();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[1].caption, "CMSP430 Critical Error");
    EXPECT_EQ(messages[1].icon, MessageIcon::Stop);
    EXPECT_EQ(messages[2].text, "Go on?");
    EXPECT_EQ(recorder.Beeps(), 2);
    EXPECT_TRUE(recorder.Questions().empty());
}
