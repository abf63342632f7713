/*
 * Checks how window messages travel, and uses a recording window as the handler. Posts made
 * through a receiver's target from another thread are queued, then handled in order only when the
 * window's thread processes events. Posts to a target whose window and receiver are destroyed
 * report failure. Sent messages are handled at once and return the handler's answer.
 */
#include "frontend/kit/WindowMessageEvent.h"
#include "frontend/kit/WindowPostReceiver.h"
#include "platform/WindowMessages.h"

#include <QCoreApplication>
#include <QObject>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

// A window that records the messages it receives.
class RecordingWindow final : public QObject {
public:
    struct Received {
        uint32_t message;
        uint64_t wParam;
        int64_t lParam;
        std::optional<std::string> text;
    };
    std::vector<Received> received;

    // MessageOf gives 0 for any event that is not a window message, so those fall through to
    // QObject's own handling; the rest are cast to CWindowMessageEvent and recorded.
    bool event(QEvent* event) override {
        const uint32_t message = CWindowMessageEvent::MessageOf(*event);
        if (message == 0)
            return QObject::event(event);
        auto& windowMessage = static_cast<CWindowMessageEvent&>(*event);
        const auto& posted = windowMessage.Message();
        received.push_back({message, posted.wParam, posted.lParam,
                            posted.text ? std::optional<std::string>(*posted.text) : std::nullopt});
        // This 42 is the answer that SendWindowMessage returns in the sent-message test.
        windowMessage.SetResult(42);
        return true;
    }
};

} // namespace

TEST(WindowPosts, PostsFromAnotherThreadArriveInOrderOnTheWindowsThread) {
    RecordingWindow window;
    CWindowPostReceiver receiver(window);
    const platform::PostTarget target = receiver.Target();
    std::thread sender([target] {
        target.Post(msg::WM_BUILD_ACTION, msg::BuildParam(msg::BUILD_STARTED, 0), 7);
        target.Post(msg::WM_BUILD_OUTPUT, 0, 7, std::make_unique<std::string>("Linking..."));
    });
    sender.join();
    EXPECT_TRUE(window.received.empty()); // queued, not handled on the sender's thread
    QCoreApplication::processEvents();
    ASSERT_EQ(window.received.size(), 2u);
    EXPECT_EQ(window.received[0].message, msg::WM_BUILD_ACTION);
    EXPECT_EQ(window.received[0].lParam, 7);
    EXPECT_EQ(window.received[1].text.value_or(""), "Linking...");
    // TypeOf maps a message number to its Qt event type; this pins that mapping for one message.
    EXPECT_EQ(CWindowMessageEvent::TypeOf(msg::WM_RUN_NOTIFY), QEvent::User + 215);
}

TEST(WindowPosts, AWindowThatIsGoneDropsItsPostsAndQueuedEvents) {
    platform::PostTarget target;
    {
        RecordingWindow window;
        CWindowPostReceiver receiver(window);
        target = receiver.Target();
        EXPECT_TRUE(
            target.Post(msg::WM_BUILD_OUTPUT, 0, 0, std::make_unique<std::string>("queued")));
    } // the queued event goes with the window
    // With the receiver destroyed, the target refuses the post instead of queuing it.
    EXPECT_FALSE(target.Post(msg::WM_BUILD_OUTPUT, 0, 0, std::make_unique<std::string>("late")));
    QCoreApplication::processEvents(); // nothing left to deliver, nothing leaks
}

TEST(WindowPosts, ASentMessageIsHandledAtOnceAndAnswers) {
    RecordingWindow window;
    EXPECT_EQ(SendWindowMessage(&window, msg::WM_SET_LINE_COLUMN, 3, 5), 42);
    ASSERT_EQ(window.received.size(), 1u);
    EXPECT_EQ(window.received[0].wParam, 3u);
    // With no window, nothing is recorded and the send answers 0.
    EXPECT_EQ(SendWindowMessage(nullptr, msg::WM_SET_LINE_COLUMN), 0);
}
