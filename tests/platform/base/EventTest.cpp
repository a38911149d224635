/*
 * Tests the event object. A manual-reset event stays signalled across waits, while an auto-reset
 * event is cleared by the wait that sees it. wait returns whether the event was signalled within
 * the timeout. waitAny returns the index of a signalled event, or -1 on timeout, and skips null
 * pointers.
 */
#include "platform/base/Event.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using plat::Event;

TEST(Event, ManualResetStaysSetAutoResetIsConsumed) {
    Event manual(Event::Reset::Manual);
    Event automatic(Event::Reset::Auto);
    manual.set();
    automatic.set();
    EXPECT_TRUE(manual.wait(0));
    EXPECT_TRUE(manual.wait(0));
    EXPECT_TRUE(automatic.wait(0));
    EXPECT_FALSE(automatic.wait(0));
}

TEST(Event, WaitTimesOutThenWakesOnSetFromAnotherThread) {
    Event e;
    EXPECT_FALSE(e.wait(20));
    std::thread t([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        e.set();
    });
    EXPECT_TRUE(e.wait(5000));
    t.join();
}

TEST(Event, WaitAnyReportsWhichEventAndHandlesNulls) {
    Event a, b;
    EXPECT_EQ(Event::waitAny(&a, &b, 10), -1);
    b.set();
    EXPECT_EQ(Event::waitAny(&a, &b, 10), 1);
    a.set();
    // With both events set, waitAny reports the lower index, 0.
    EXPECT_EQ(Event::waitAny(&a, &b, 10), 0);
    EXPECT_EQ(Event::waitAny(nullptr, &b, 10), 1);
    EXPECT_EQ(Event::waitAny(nullptr, nullptr, 1), -1);

    Event c, d;
    std::thread t([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        d.set();
    });
    EXPECT_EQ(Event::waitAny(&c, &d, 5000), 1);
    t.join();
}
