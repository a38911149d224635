#pragma once
// One QApplication per test program, a fresh UI bridge per test, and helpers to pump the UI thread.

#include "platform/base/InputPanel.h"
#include "platform/gui/Geometry.h"
#include "platform/gui/GuiBridge.h"
#include "platform/gui/GuiMessages.h"
#include "platform/gui/InputPanelView.h"
#include "platform/gui/ModalRunner.h"
#include "platform/gui/Surface.h"
#include "tests/support/WaitUntil.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

// Fontconfig keeps a cache for the life of the process; the leak checker is told so.
extern "C" inline __attribute__((used)) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

namespace guitest {

// The style of a visible child item in the tests' dialog templates.
inline constexpr std::uint32_t kVis = plat::WS_CHILD | plat::WS_VISIBLE;

inline QApplication& app() {
    static int argc = 1;
    static char name[] = "vorne-gui-test";
    static char* argv[] = {name, nullptr};
    static QApplication* a = new QApplication(argc, argv); // lives to process exit, like the device's app
    return *a;
}

// Pumps the UI thread until done() holds or the time-out passes.
// Pumps the UI until `done()` holds. The deadline is a safety net only, never shorter than the tests'
// shortest one: a waiting test fails when the awaited state does not come, not when the machine is slow.
inline bool pumpUntil(const std::function<bool()>& done, int timeoutMs = testsupport::kShortestDeadlineMs) {
    timeoutMs = std::max(timeoutMs, testsupport::kShortestDeadlineMs);
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs) return done();
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Whether the UI loop turned while a board was tried: act() makes the UI send a request with several
// tries to a silent board that does not yet count as silent (frames() counts the frames of the request
// the board received, tried() whether the request is still on its way), and the loop turned once the
// board had its first frame and before the request ended. A UI thread that waits on the board turns only
// once the request is over. (The board's count alone cannot tell: a board starved of the processor reads
// frames the host sent far apart all at once.)
inline bool loopTurnedWhileTried(const std::function<std::size_t()>& frames,
                                 const std::function<bool()>& tried, const std::function<void()>& act) {
    const std::size_t before = frames();
    bool turned = false;
    QTimer tick;
    // Looked at on a tick and at each turn of the pump.
    const auto look = [&] {
        if (frames() - before >= 1 && tried()) turned = true;
    };
    QObject::connect(&tick, &QTimer::timeout, look);
    tick.start(10);
    act();
    pumpUntil(
        [&] {
            look();
            return frames() - before >= 2;
        },
        60000);
    return turned;
}

inline plat::Point sipPosition() {
    int left = 0, top = 0;
    plat::InputPanel::instance().getPosition(left, top);
    return {left, top};
}

inline void pumpFor(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Runs every message posted to the UI thread so far: the UI bridge queues its posts in order, so once a
// call queued now has run, each post made before it has been handled.
inline bool drainPosted() {
    bool drained = false;
    QMetaObject::invokeMethod(
        qApp, [&] { drained = true; }, Qt::QueuedConnection);
    return pumpUntil([&] { return drained; });
}

// Where screenshots go: $VORNE_TEST_OUT, else the working folder.
inline std::string outPath(const std::string& name) {
    const char* dir = std::getenv("VORNE_TEST_OUT");
    const std::string base = dir && *dir ? dir : ".";
    QDir().mkpath(QString::fromStdString(base));
    return base + "/" + name;
}

class GuiTest : public ::testing::Test {
protected:
    void SetUp() override {
        app();
        bridge_ = std::make_unique<plat::GuiBridge>();
        plat::InputPanel& sip = plat::InputPanel::instance();
        sip.hide();
        sip.setSize(plat::InputPanel::kDefaultWidth, plat::InputPanel::kDefaultHeight);
        sip.moveTo(0, 600 - plat::InputPanel::kDefaultHeight);
        // The screen is the program's window and holds the activation, so that keys reach its focus;
        // a window an earlier test made of its own may have taken it away.
        QWidget* screen = plat::Surface::widget();
        if (QApplication::activeWindow() != screen) {
            screen->activateWindow();
            EXPECT_TRUE(pumpUntil([screen] { return QApplication::activeWindow() == screen; }))
                << "the screen took the activation";
        }
    }
    void TearDown() override {
        plat::ModalRunner::setCurrent(nullptr);
        plat::setMainWindow(0);
        QApplication::processEvents();
        bridge_.reset();
    }
    std::unique_ptr<plat::GuiBridge> bridge_;
};

} // namespace guitest
