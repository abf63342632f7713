#include "platform/ErrorText.h"
#include "platform/MessageHook.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(MessageHook, CriticalErrorGoesThroughTheInstalledHook) {
    RecordingMessageHook recorder;
    {
        ScopedMessageHook scope(recorder);
        const std::string text = ReportCriticalError("CProjectMSP430", "Save", "Invalid state");
        EXPECT_EQ(text, "Invalid state in CProjectMSP430::Save()\n\nContact program vendor\n");
        DefaultBeep();
    }
    const auto messages = recorder.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption, "CProjectMSP430 Critical Error");
    EXPECT_EQ(messages[0].icon, MessageIcon::Stop);
    EXPECT_EQ(recorder.Beeps(), 1);
    EXPECT_NE(&CurrentMessageHook(), &recorder);
}

TEST(MessageHook, ConsoleHookWritesCaptionAndTextToStderr) {
    testing::internal::CaptureStderr();
    ShowMessageBox("TORMEXAL", "Out of memory");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "TORMEXAL: Out of memory\n");
}

TEST(ErrorText, StartsAsNoErrorAndTakeEmptiesIt) {
    ErrorText error;
    EXPECT_EQ(error.Get(), "No error");
    error.Set("Unable to open file x");
    EXPECT_EQ(error.Take(), "Unable to open file x");
    EXPECT_EQ(error.Get(), "");
}
