/*
 * Tests StartupThread, the worker that runs a StartupSteps object, gathers a log, notifies a log
 * window and shares abort and configured flags with other threads. It also tests StartupSequence's
 * steps that touch only files. FakeUiLoop delivers window messages only when pumped, so each test
 * pumps before counting notifications. DebugOutput is redirected to a sink so the text copied
 * there can be checked. Every test that installs a sink, main window or file system resets it
 * before returning.
 */
#include "core/startup/StartupThread.h"
#include "core/startup/StartupSequence.h"

#include "platform/base/DebugOutput.h"
#include "platform/base/DeviceFileSystem.h"
#include "platform/base/FakeUiLoop.h"
#include "platform/base/Messages.h"
#include "tests/platform/base/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <mutex>

namespace {

// Steps that log two lines, then record the shut-down.
class ScriptedSteps : public StartupSteps {
public:
    // Runs on the worker thread. It sets the configured flag and appends one log line in two
    // pieces, each of which notifies the window.
    void startUp(StartupThread& w) override {
        w.setConfigured(1);
        w.appendLog("Setting volume ... ");
        w.appendLog("OK\r\n");
        started = true;
    }
    void shutDown(StartupThread&) override { stopped = true; }
    // Atomic because the worker thread sets these flags while the test thread reads them.
    std::atomic<bool> started{false};
    std::atomic<bool> stopped{false};
};

TEST(StartupThread, LogLinesReachTheLogWindowAndTheDebugOutput) {
    plat::FakeUiLoop loop;
    int notifications = 0;
    // Counts only WM_APP_STARTUP messages carrying zero parameters; the two appendLog calls should
    // give exactly two.
    const plat::Hwnd splash = loop.createWindow([&](std::uint32_t m, plat::WParam w, plat::LParam l) {
        if (m == plat::WM_APP_STARTUP && w == 0 && l == 0) ++notifications;
        return plat::LResult{0};
    });
    std::string debug;
    std::mutex debugMutex;
    plat::DebugOutput::setEnabled(true);
    // The mutex guards the string because the worker thread writes through the sink while the test
    // thread reads it later.
    plat::DebugOutput::setSink([&](std::string_view t) {
        std::lock_guard lock(debugMutex);
        debug += t;
    });

    auto steps = std::make_shared<ScriptedSteps>();
    StartupThread worker;
    worker.setSteps(steps);
    // start returns 1 once the worker is running.
    ASSERT_EQ(worker.start(nullptr, splash, 0), 1);
    // Pumps the fake loop, for up to 60000 ms, until both notifications have arrived.
    ASSERT_TRUE(loop.pumpUntil([&] { return notifications == 2; }, 60000));
    EXPECT_EQ(worker.getLog(), "Setting volume ... OK\r\n");
    EXPECT_EQ(worker.configured(), 1);
    EXPECT_FALSE(steps->stopped);

    // stop runs the steps' shutDown before returning, so the flag can be checked at once.
    worker.stop(3000);
    EXPECT_TRUE(steps->stopped) << "the shut-down steps run once the worker is stopped";
    // The sink is reset before debug is read so no further writes reach the local string.
    plat::DebugOutput::resetSink();
    plat::DebugOutput::setEnabled(false);
    // Each appended piece reaches the debug output followed by its own CRLF, which is why "OK\r\n"
    // appears with a second CRLF.
    EXPECT_NE(debug.find("Setting volume ... \r\n"), std::string::npos);
    EXPECT_NE(debug.find("OK\r\n\r\n"), std::string::npos);
}

// appendLogf formats printf-style. After the window is destroyed, pumping delivers nothing, yet
// the text still lands in the log.
TEST(StartupThread, AGoneLogWindowGetsNothingAndTheLogStillGrows) {
    plat::FakeUiLoop loop;
    int notifications = 0;
    const plat::Hwnd splash = loop.createWindow([&](std::uint32_t, plat::WParam, plat::LParam) {
        ++notifications;
        return plat::LResult{0};
    });
    StartupThread worker;
    worker.setLogWindow(splash);
    loop.destroyWindow(splash);
    worker.appendLogf("Checking %s firmware version ... ", "SMC");
    loop.pump();
    EXPECT_EQ(notifications, 0);
    EXPECT_EQ(worker.getLog(), "Checking SMC firmware version ... ");
}

TEST(StartupThread, FlagsAreSharedAcrossThreads) {
    StartupThread worker;
    // Both flags start at 0 in a new worker.
    EXPECT_EQ(worker.abortRequested(), 0);
    EXPECT_EQ(worker.configured(), 0);
    worker.setAbort(1);
    EXPECT_EQ(worker.abortRequested(), 1);
}

// The steps that touch only files: help files move into their folder, splash bitmaps over the old ones,
// and the last line goes to the main window.
TEST(StartupSequence, FileStepsAndTheLastLine) {
    testing_support::TempDir dir;
    auto fs = std::make_shared<plat::DeviceFileSystem>(dir.path());
    ASSERT_TRUE(fs->prepare());
    // The StartupSequence steps reach files only through the current DeviceFileSystem.
    plat::DeviceFileSystem::setCurrent(fs);
    const auto put = [&](const char* devicePath, const char* text) {
        ASSERT_TRUE(fs->writeFile(devicePath, text, std::char_traits<char>::length(text)));
    };
    put("\\kzo\\a.JPG", "jpg");
    put("\\kzo\\b.htm", "htm");
    put("\\kzo\\c.txt", "txt");
    ASSERT_TRUE(fs->createFolder("\\kzo\\windows"));
    put("\\kzo\\windows\\load.bmp", "new");
    put("\\kzo\\load.bmp", "old");

    plat::FakeUiLoop loop;
    int mainNotified = 0;
    const plat::Hwnd main = loop.createWindow([&](std::uint32_t m, plat::WParam, plat::LParam) {
        if (m == plat::WM_APP_STARTUP) ++mainNotified;
        return plat::LResult{0};
    });
    plat::setMainWindow(main);

    StartupThread worker;
    // Moves the .JPG and .htm files into the helpfiles folder and leaves c.txt; this step adds
    // nothing to the log.
    EXPECT_TRUE(StartupSequence::moveHelpFiles(worker));
    // Copies windows\load.bmp over kzo\load.bmp, removes the source and logs two lines.
    StartupSequence::moveSplashFiles(worker);
    // Logs the last line, marks the worker finished and notifies the main window once the loop is
    // pumped.
    StartupSequence::startApplication(worker);
    loop.pump();
    // Clears the main window so later tests do not notify a window of this loop.
    plat::setMainWindow(0);

    EXPECT_TRUE(fs->exists("\\kzo\\helpfiles\\a.jpg"));
    EXPECT_TRUE(fs->exists("\\kzo\\helpfiles\\b.htm"));
    EXPECT_FALSE(fs->exists("\\kzo\\a.jpg"));
    EXPECT_TRUE(fs->exists("\\kzo\\c.txt"));
    std::vector<std::uint8_t> bmp;
    ASSERT_TRUE(fs->readFile("\\kzo\\load.bmp", bmp));
    EXPECT_EQ(std::string(bmp.begin(), bmp.end()), "new");
    EXPECT_FALSE(fs->exists("\\kzo\\windows\\load.bmp"));
    EXPECT_EQ(worker.getLog(), "Found New Splash Screen File \\kzo\\windows\\load.bmp\r\n"
                               "Splash Screen Load File Updated\r\n"
                               "Starting application ...\r\n");
    EXPECT_TRUE(worker.finished());
    EXPECT_EQ(mainNotified, 1);

    worker.setAbort(1);
    // With abort set, the step returns false instead of moving files.
    EXPECT_FALSE(StartupSequence::moveHelpFiles(worker)) << "an aborted step reports Failed";
    plat::DeviceFileSystem::setCurrent(nullptr);
}

} // namespace
