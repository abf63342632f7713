/*
 * Tests the threading pieces. ManualResetEvent stays signalled from Set until Reset, and can wait
 * on itself or on a readable descriptor at once. WorkerThread runs a function on another thread
 * and is joined when it leaves scope. PostTarget carries messages from a sender thread into a
 * MessageQueue in order, and refuses posts once that queue is gone.
 */
#include "platform/ManualResetEvent.h"
#include "platform/PostTarget.h"
#include "platform/WorkerThread.h"

#include <gtest/gtest.h>

#include <thread>
#include <unistd.h>

using namespace platform;
using namespace std::chrono_literals;

TEST(ManualResetEvent, StaysSetUntilReset) {
    ManualResetEvent event;
    EXPECT_FALSE(event.IsSet());
    EXPECT_FALSE(event.WaitFor(1ms));
    event.Set();
    EXPECT_TRUE(event.WaitFor(0ms));
    event.Wait();
    EXPECT_TRUE(event.IsSet());
    event.Reset();
    EXPECT_FALSE(event.IsSet());
}

TEST(ManualResetEvent, WaitsForTheEventOrAReadableDescriptorWhicheverComesFirst) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    ManualResetEvent event;
    EXPECT_FALSE(event.WaitForEventOrReadable(ends[0], 10ms)); // time-out
    ASSERT_EQ(write(ends[1], "x", 1), 1);
    // The pipe is readable, so the call returns false at once even with a negative wait; false
    // therefore means "not set", not only a time-out.
    EXPECT_FALSE(event.WaitForEventOrReadable(ends[0], -1ms)); // readable
    char byte;
    // The byte is drained so the descriptor is no longer readable for the waits below.
    ASSERT_EQ(read(ends[0], &byte, 1), 1);
    {
        WorkerThread setter;
        setter.Start([&] {
            std::this_thread::sleep_for(20ms);
            event.Set();
        });
        // This blocks until the setter fires, about 20 ms later; the setter is joined at the
        // closing brace.
        EXPECT_TRUE(event.WaitForEventOrReadable(ends[0], -1ms)); // set meanwhile
    }
    EXPECT_TRUE(event.WaitForEventOrReadable(ends[0], 0ms)); // stays set
    event.Reset();
    EXPECT_FALSE(event.WaitForEventOrReadable(ends[0], 10ms));
    // With -1 no descriptor is watched, only the event.
    EXPECT_FALSE(event.WaitForEventOrReadable(-1, 10ms)); // nothing to watch but the event
    close(ends[0]);
    close(ends[1]);
}

TEST(WorkerThread, StopAndDoneEventsAcrossThreads) {
    ManualResetEvent stop, done;
    int steps = 0;
    {
        WorkerThread worker;
        worker.Start([&] {
            while (!stop.IsSet())
                ++steps;
            done.Set();
        });
        EXPECT_TRUE(worker.IsRunning());
        stop.Set();
        // Waiting on done ensures the loop has ended before the worker is joined.
        done.Wait();
    } // joined here
    EXPECT_GT(steps, -1);
}

TEST(PostTarget, DeliversInOrderAndDropsPostsToAGoneTarget) {
    PostTarget target;
    // A default target has no queue behind it.
    EXPECT_FALSE(target.Post(WM_USER + 200)); // no target at all
    {
        MessageQueue queue;
        target = queue.Target();
        WorkerThread sender;
        sender.Start([&] {
            for (int i = 0; i < 100; ++i)
                target.Post(WM_USER + 203, i, -i, std::make_unique<std::string>(std::to_string(i)));
        });
        // The sender is joined first, so all 100 posts are queued before popping.
        sender.Join();
        for (int i = 0; i < 100; ++i) {
            PostedMessage message;
            ASSERT_TRUE(queue.Pop(message, 1000));
            EXPECT_EQ(message.message, WM_USER + 203);
            EXPECT_EQ(message.wParam, uint64_t(i));
            EXPECT_EQ(message.lParam, -i);
            EXPECT_EQ(*message.text, std::to_string(i));
        }
        PostedMessage none;
        // Exactly 100 were sent, so none remain.
        EXPECT_FALSE(queue.TryPop(none));
    }
    // The receiver is gone: the post is dropped and its text freed (ASan checks the leak).
    EXPECT_FALSE(target.IsAlive());
    EXPECT_FALSE(target.Post(WM_USER + 206, 0, 0, std::make_unique<std::string>("lost")));
}
