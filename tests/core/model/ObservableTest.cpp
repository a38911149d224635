#include "core/model/ObservableValues.h"

#include "platform/base/FakeUiLoop.h"
#include "platform/base/Messages.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <functional>
#include <new>
#include <thread>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define VORNE_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VORNE_TEST_ASAN 1
#endif
#endif
#ifdef VORNE_TEST_ASAN
#include <sanitizer/asan_interface.h>
#endif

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

// An observable that one of its observers destroys: its bytes are overwritten once it is gone (and
// poisoned under the address sanitizer), so whatever still touched the object would fail.
class DoomedObservable {
public:
    DoomedObservable() : value_(new (bytes_) ObservableInt) {}
    ~DoomedObservable() {
        if (value_) value_->~ObservableInt();
#ifdef VORNE_TEST_ASAN
        ASAN_UNPOISON_MEMORY_REGION(bytes_, sizeof bytes_);
#endif
    }
    ObservableInt* operator->() const { return value_; }
    bool alive() const { return value_ != nullptr; }
    void destroy() {
        value_->~ObservableInt();
        value_ = nullptr;
        std::memset(bytes_, 0xA5, sizeof bytes_);
#ifdef VORNE_TEST_ASAN
        ASAN_POISON_MEMORY_REGION(bytes_, sizeof bytes_);
#endif
    }

private:
    alignas(ObservableInt) std::byte bytes_[sizeof(ObservableInt)];
    ObservableInt* value_;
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

// A UI observer may destroy the observable it is told about (a screen that closes and takes its state
// with it): the walk touches nothing of the object afterwards and calls none of the observers after it.
// Both ways a UI walk runs: notified on the UI thread, and posted by a worker.
TEST_F(MainWindowFixture, UiObserverMayDestroyTheObservableItIsToldAbout) {
    for (const bool posted : {false, true}) {
        SCOPED_TRACE(posted ? "posted by a worker" : "notified on the UI thread");
        DoomedObservable value;
        UpdateLog direct, closing, after;
        value->attach(&direct, 1, 0);
        value->attach(&closing, 2, 1);
        value->attach(&after, 3, 1);
        closing.onUpdate = [&] { value.destroy(); };
        if (posted) {
            std::thread([&] { value->set(1, 1); }).join();
            loop.pump();
        } else {
            value->set(1, 1);
        }
        EXPECT_FALSE(value.alive());
        EXPECT_EQ(direct.events.size(), 1u);
        EXPECT_EQ(closing.events.size(), 1u);
        EXPECT_TRUE(after.events.empty());
    }
}

// The same for a direct observer, on the notifying thread: nothing of the object is read after the walk
// (not even whether it has UI observers), and no observer after the closing one is called.
TEST_F(MainWindowFixture, DirectObserverMayDestroyTheObservableItIsToldAbout) {
    for (const bool withUi : {false, true}) {
        SCOPED_TRACE(withUi ? "with UI observers" : "direct observers only");
        DoomedObservable value;
        UpdateLog closing, after, ui;
        value->attach(&closing, 1, 0);
        value->attach(&after, 2, 0);
        if (withUi) value->attach(&ui, 3, 1);
        closing.onUpdate = [&] { value.destroy(); };
        std::thread([&] { value->set(1, 1); }).join();
        loop.pump();
        EXPECT_FALSE(value.alive());
        EXPECT_EQ(closing.events.size(), 1u);
        EXPECT_TRUE(after.events.empty());
        EXPECT_TRUE(ui.events.empty());
    }
}

// detach() from another thread returns only once its observer's call in progress has ended; it does not
// wait for a call to another observer (which here waits for the detach), and a detached observer later
// in the walk is not called.
TEST(Observable, DetachWaitsForItsObserversCallOnly) {
    ObservableInt value;
    std::atomic<int> inside{0};
    std::atomic<bool> release{false}, thirdGone{false};
    struct Blocking : Observer {
        std::function<void()> body;
        std::atomic<int> calls{0};
        void update(std::int32_t) override {
            calls.fetch_add(1);
            if (body) body();
        }
    } held, other, third;
    held.body = [&] {
        inside = 1;
        while (!release)
            std::this_thread::yield();
    };
    other.body = [&] {
        inside = 2;
        while (!thirdGone)
            std::this_thread::yield();
    };
    value.attach(&held, 1, 0);
    value.attach(&other, 2, 0);
    value.attach(&third, 3, 0);
    std::thread notifier([&] { value.set(1, 1); });
    while (inside != 1)
        std::this_thread::yield();
    std::atomic<bool> detached{false};
    std::thread detacher([&] {
        value.detach(&held);
        EXPECT_TRUE(release.load()) << "returned while its observer was being called";
        detached = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(detached.load());
    release = true;
    detacher.join();
    while (inside != 2)
        std::this_thread::yield();
    value.detach(&third); // the notifier is inside other's call, which waits for this detach
    thirdGone = true;
    notifier.join();
    value.set(2, 1);
    EXPECT_EQ(held.calls.load(), 1);
    EXPECT_EQ(other.calls.load(), 2);
    EXPECT_EQ(third.calls.load(), 0);
}
