#include "core/model/ObservableValues.h"

#include "platform/base/FakeUiLoop.h"
#include "platform/base/Messages.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace {

struct UpdateLog : Observer {
    std::vector<std::int32_t> events;
    std::vector<std::thread::id> threads;
    std::function<void()> onUpdate;
    void update(std::int32_t id) override {
        events.push_back(id);
        threads.push_back(std::this_thread::get_id());
        if (onUpdate) onUpdate();
    }
};

// A main window that handles WM_APP+3 as the main screen does.
struct MainWindowFixture : ::testing::Test {
    plat::FakeUiLoop loop;
    plat::Hwnd main =
        loop.createWindow([](std::uint32_t msg, plat::WParam w, plat::LParam l) -> plat::LResult {
            if (msg == plat::WM_APP_NOTIFY && w == 0) Observable::dispatchUiNotify(l);
            return 0;
        });
    void SetUp() override { plat::setMainWindow(main); }
    void TearDown() override { plat::setMainWindow(0); }
};

} // namespace

TEST(ObservableValues, SetterRuleStoresAndNotifiesOnlyOnChange) {
    ObservableInt value(7);
    UpdateLog r;
    value.attach(&r, 42, 0);
    EXPECT_EQ(value.set(7, 1), 0);
    EXPECT_TRUE(r.events.empty());
    EXPECT_EQ(value.set(8, 0), 1); // stored, not told
    EXPECT_TRUE(r.events.empty());
    EXPECT_EQ(value.set(9, 1), 1);
    EXPECT_EQ(r.events, (std::vector<std::int32_t>{42}));
    EXPECT_EQ(value.get(), 9);

    ObservableString text;
    EXPECT_EQ(text.setText(nullptr, 1), 0);
    EXPECT_EQ(text.setText("AUC", 1), 1);
    EXPECT_EQ(text.get(), "AUC");

    ObservableRange rf(ObservableRange::kRfMin, ObservableRange::kRfValue, ObservableRange::kRfMax);
    EXPECT_EQ(rf.setValue(90000, 1), 1); // not clamped
    EXPECT_EQ(rf.get(), 90000);
    EXPECT_EQ(rf.setAll(30, 90000, 85000, 1), 0);
    ObservableRange level(0, 127, 255, true);
    level.setValue(3, 0);
    EXPECT_EQ(level.get(), 255);
    std::int32_t lo, v, hi;
    level.getAll(&lo, &v, &hi);
    EXPECT_EQ(v, 3);
}

TEST(ObservableValues, ModifyFromTwoThreadsLosesNoChange) {
    ObservableDouble adjustment(0.0);
    UpdateLog r;
    adjustment.attach(&r, 7, 0);
    const auto press = [&adjustment](double step) {
        for (int i = 0; i < 20000; ++i)
            adjustment.modify([step](double v) { return v + step; }, 0);
    };
    std::thread up(press, 1.0), down(press, -0.5);
    up.join();
    down.join();
    EXPECT_DOUBLE_EQ(adjustment.get(), 10000.0);
    EXPECT_TRUE(r.events.empty()); // not told
    EXPECT_DOUBLE_EQ(adjustment.modify([](double) { return 0.0; }, 1), 0.0);
    EXPECT_EQ(r.events, (std::vector<std::int32_t>{7}));
    adjustment.modify([](double v) { return v; }, 1); // unchanged: nobody is told
    EXPECT_EQ(r.events.size(), 1u);
}

TEST(Observable, AttachTwiceKeepsOneEntryWithTheSecondIdAndNullIsIgnored) {
    ObservableByte b;
    UpdateLog r;
    b.attach(&r, 1, 0);
    b.attach(&r, 2, 0);
    b.attach(&r, 3, 1); // the other list holds its own entry
    b.attach(nullptr, 4, 0);
    EXPECT_EQ(b.observerCount(false), 1u);
    EXPECT_EQ(b.observerCount(true), 1u);
    b.notify(0); // no main window and not the UI thread: the direct list only
    EXPECT_EQ(r.events, (std::vector<std::int32_t>{2}));
    b.detach(&r);
    EXPECT_EQ(b.observerCount(false) + b.observerCount(true), 0u);
}

TEST_F(MainWindowFixture, UiObserversRunOnTheUiThreadDirectOnesOnTheNotifier) {
    ObservableInt value;
    UpdateLog direct, ui;
    value.attach(&direct, 5, 0);
    value.attach(&ui, 6, 1);

    std::thread::id worker;
    std::thread t([&] {
        worker = std::this_thread::get_id();
        value.set(1, 1);
    });
    t.join();
    ASSERT_EQ(direct.threads.size(), 1u);
    EXPECT_EQ(direct.threads[0], worker);
    EXPECT_TRUE(ui.events.empty()); // posted, not yet handled
    loop.pump();
    ASSERT_EQ(ui.events, (std::vector<std::int32_t>{6}));
    EXPECT_EQ(ui.threads[0], std::this_thread::get_id());
    EXPECT_EQ(direct.events.size(), 1u); // notify(1) never calls the direct list

    value.set(2, 1); // on the UI thread: both lists at once
    EXPECT_EQ(ui.events.size(), 2u);
    EXPECT_EQ(direct.events.size(), 2u);
}

TEST_F(MainWindowFixture, ChangeBeforeTheMainWindowExistsReachesDirectObserversOnly) {
    plat::setMainWindow(0);
    ObservableInt value;
    UpdateLog direct, ui;
    value.attach(&direct, 1, 0);
    value.attach(&ui, 2, 1);
    std::thread([&] { value.set(5, 1); }).join();
    loop.pump();
    EXPECT_EQ(direct.events.size(), 1u);
    EXPECT_TRUE(ui.events.empty());
}

TEST_F(MainWindowFixture, PostedNotificationForADestroyedObservableIsDropped) {
    UpdateLog ui;
    {
        ObservableInt value;
        value.attach(&ui, 1, 1);
        std::thread([&] { value.set(5, 1); }).join();
        value.detach(&ui);
    }
    loop.pump();
    EXPECT_TRUE(ui.events.empty());
}

TEST(Observable, DetachInsideUpdateOfItselfOrAnother) {
    ObservableInt value;
    UpdateLog a, b, c;
    value.attach(&a, 1, 0);
    value.attach(&b, 2, 0);
    value.attach(&c, 3, 0);
    a.onUpdate = [&] {
        value.detach(&a);
        value.detach(&b); // b is later in this walk: it must not be called
    };
    value.set(1, 1);
    EXPECT_EQ(a.events.size(), 1u);
    EXPECT_TRUE(b.events.empty());
    EXPECT_EQ(c.events.size(), 1u);
    value.set(2, 1);
    EXPECT_EQ(a.events.size(), 1u);
    EXPECT_EQ(c.events.size(), 2u);
}

TEST(Observable, ConcurrentAttachDetachDuringNotifies) {
    ObservableInt value;
    std::atomic<int> calls{0};
    struct Counter : Observer {
        std::atomic<int>* calls;
        void update(std::int32_t) override { calls->fetch_add(1); }
    };
    std::atomic<bool> stop{false};
    std::thread notifier([&] {
        for (int i = 0; !stop; ++i)
            value.set(i, 1);
    });
    for (int i = 0; i < 2000; ++i) {
        Counter c;
        c.calls = &calls;
        value.attach(&c, i, 0);
        value.detach(&c); // after this, c may be destroyed safely
    }
    stop = true;
    notifier.join();
    EXPECT_EQ(value.observerCount(false), 0u);
}
