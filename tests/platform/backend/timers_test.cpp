/*
 * Checks the headless backend's timers through THiddenWindow. Each WM_TIMER the window receives is
 * recorded as a Tick: the virtual time since the fixture began, the window's letter, and the timer
 * id from WParam. Headless::AdvanceTime moves the virtual clock and delivers the due ticks in time
 * order. The tests cover restarting, killing, ticks lost when a window is destroyed, the minimum
 * interval, refused timers, exceptions thrown by a tick, and recorded message beeps.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/controls/forms.h"
#include "platform/controls/services.h"
#include "platform/testing/headless.h"

namespace qel {
namespace {

struct Tick {
    uint64_t time;
    char window;
    uint64_t id;
    bool operator==(const Tick&) const = default;
};

struct Timers : ::testing::Test {
    void SetUp() override {
        Headless::Reset();
        Application->ClearShownExceptions();
    }
    void TearDown() override { Headless::Reset(); }
    std::unique_ptr<THiddenWindow> window(char name) {
        return std::make_unique<THiddenWindow>([this, name](TMessage& m) {
            // Ticks are stored relative to start, so the expectations do not depend on the clock's
            // absolute value.
            if (m.Msg == WM_TIMER) ticks.push_back({Headless::Now() - start, name, m.WParam});
        });
    }
    uint64_t start = Headless::Now();
    std::vector<Tick> ticks;
};

TEST_F(Timers, FireInVirtualTimeInDueOrder) {
    auto a = window('a');
    auto b = window('b');
    ASSERT_TRUE(a->SetTimer(1, 30));
    ASSERT_TRUE(b->SetTimer(7, 50));
    Headless::AdvanceTime(99);
    // Timer a fires every 30 (at 30, 60 and 90) and timer b every 50 (at 50). Within 99 the two
    // timers interleave by time. The next tick for b, at 100, needs one more unit.
    EXPECT_EQ(ticks, (std::vector<Tick>{{30, 'a', 1}, {50, 'b', 7}, {60, 'a', 1}, {90, 'a', 1}}));
    EXPECT_EQ(Headless::Now() - start, 99u);
    ticks.clear();
    Headless::AdvanceTime(1);
    EXPECT_EQ(ticks, (std::vector<Tick>{{100, 'b', 7}}));
}

TEST_F(Timers, RestartKillAndDestroy) {
    auto a = window('a');
    ASSERT_TRUE(a->SetTimer(1, 40));
    Headless::AdvanceTime(30);
    // Setting the same id again restarts the interval from 30, so the next tick is at 70. The one
    // after that, at 110, falls beyond the 80 units advanced.
    ASSERT_TRUE(a->SetTimer(1, 40));  // restarts from now
    Headless::AdvanceTime(50);
    EXPECT_EQ(ticks, (std::vector<Tick>{{70, 'a', 1}}));
    EXPECT_TRUE(a->KillTimer(1));
    // A second kill of the same id and a kill of an unknown id both return false.
    EXPECT_FALSE(a->KillTimer(1));
    EXPECT_FALSE(a->KillTimer(2));
    Headless::AdvanceTime(200);
    EXPECT_EQ(ticks.size(), 1u);

    const size_t before = Headless::ActiveTimers();
    ASSERT_TRUE(a->SetTimer(3, 10));
    ASSERT_TRUE(a->SetTimer(4, 10));
    // Destroying the window removes its two timers, so the active count returns to its earlier
    // value and no more ticks arrive.
    a.reset();
    EXPECT_EQ(Headless::ActiveTimers(), before);
    Headless::AdvanceTime(100);
    EXPECT_EQ(ticks.size(), 1u);
}

TEST_F(Timers, ShortIntervalsCountAsTenMilliseconds) {
    auto a = window('a');
    ASSERT_TRUE(a->SetTimer(1, 0));
    Headless::AdvanceTime(25);
    // An interval of 0 is treated as 10, giving ticks at 10 and 20 within 25.
    EXPECT_EQ(ticks, (std::vector<Tick>{{10, 'a', 1}, {20, 'a', 1}}));
}

TEST_F(Timers, RefusalIsVisibleToTheCaller) {
    auto a = window('a');
    const size_t before = Headless::ActiveTimers();
    Headless::RefuseTimers(true);
    // While timers are refused, SetTimer reports false and registers nothing.
    EXPECT_FALSE(a->SetTimer(1, 20));
    EXPECT_EQ(Headless::ActiveTimers(), before);
    Headless::AdvanceTime(100);
    EXPECT_TRUE(ticks.empty());
    Headless::RefuseTimers(false);
    EXPECT_TRUE(a->SetTimer(1, 20));
}

TEST_F(Timers, ExceptionInATickGoesToTheApplicationAndTheTimerGoesOn) {
    int calls = 0;
    THiddenWindow w([&](TMessage&) {
        if (++calls == 1) throw Exception("tick failed");
    });
    ASSERT_TRUE(w.SetTimer(1, 10));
    Headless::AdvanceTime(30);
    // The first tick throws, the Application records the exception, and ticks 2 and 3 still
    // arrive.
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(Application->GetShownExceptions(), std::vector<std::string>{"tick failed"});

    std::vector<std::string> seen;
    Application->OnException = [&](TObject* sender, const Exception& e) {
        seen.push_back(e.Message + (sender == Application ? " from the application" : ""));
    };
    // Resetting calls makes the tick at 40 throw again. This time it reaches OnException, with the
    // Application as sender.
    calls = 0;
    Headless::AdvanceTime(10);
    Application->OnException = nullptr;
    EXPECT_EQ(seen, std::vector<std::string>{"tick failed from the application"});
}

TEST(Services, MessageBeepIsRecorded) {
    Headless::ClearBeeps();
    EXPECT_TRUE(MessageBeep(0));
    // Each call returns true, and Beeps lists the types in call order.
    EXPECT_TRUE(MessageBeep(MB_ICONEXCLAMATION));
    EXPECT_EQ(Headless::Beeps(), (std::vector<uint32_t>{0, MB_ICONEXCLAMATION}));
}

}  // namespace
}  // namespace qel
