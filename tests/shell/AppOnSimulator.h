#pragma once
// The whole application in this process against the in-process simulator: a device brought up on a root
// of the test's own (named after the test), the simulator's terminals and line audio in place of the
// boards and the sound card, and the App the test starts. onSimulatorStarted() comes before the ports
// are named; a test family adds its settings in its own SetUp after this one's.

#include "tests/shell/AppExit.h"
#include "tests/ui/UiTestSupport.h"

#include "shell/App.h"
#include "shell/StartupThreadControl.h"
#include "ui/ShellSettings.h"

#include "core/comm/SerialPortMap.h"
#include "core/startup/Device.h"
#include "jobdb/JobDatabase.h"
#include "jobdb/PairLabels.h"
#include "platform/base/Messages.h"
#include "platform/base/AudioSourceFactory.h"
#include "platform/base/DeviceBringUp.h"
#include "sim/Simulator.h"

#include <filesystem>
#include <string>
#include <unistd.h>

class AppOnSimulator : public guitest::GuiTest {
protected:
    void SetUp() override {
        guitest::GuiTest::SetUp();
        AppFonts::create();
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        root = std::filesystem::temp_directory_path() /
               ("vorne-" + std::string(test->test_suite_name()) + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root);
        ASSERT_TRUE(plat::DeviceBringUp::start(root).ok());
        ASSERT_TRUE(simulator.start()) << simulator.error();
        onSimulatorStarted();
        if (HasFatalFailure()) return;
        SerialPortMap::set("COM6:", simulator.com6Path());
        SerialPortMap::set("COM7:", simulator.com7Path());
        plat::AudioSourceFactory::setSoundCardAllowed(false);
        plat::AudioSourceFactory::setSimulatorPath(simulator.audioPath());
        ShellSettings::instance().testRunning.set(0, 0);
    }
    void TearDown() override {
        app.exitInstance();
        shelltest::takeAppExit();
        jobdb::JobDatabase::instance().close(); // the job a test opened, so the next one opens its own
        plat::AudioSourceFactory::setSimulatorPath("");
        plat::AudioSourceFactory::setSoundCardAllowed(true);
        simulator.stop();
        SerialPortMap::clear();
        plat::DeviceBringUp::stop();
        std::filesystem::remove_all(root);
        guitest::GuiTest::TearDown();
    }

    // The simulator's line and timings, before the application's links open.
    virtual void onSimulatorStarted() {}

    // A manual screen's start: one pair, repeated runs, no shield or earth rows.
    static void manualSettings() {
        ShellSettings::instance().pairsMode.set(2, 0);
        ShellSettings::instance().continuousMode.set(0, 0);
        jobdb::PairLabels::setPlusHW(false);
    }
    // The program started on the simulator and its start-up ended (the main screen is then
    // app.frame()->mainScreen()).
    bool startToMainScreen() {
        if (!app.initInstance("", startup)) return false;
        return guitest::pumpUntil([this] { return app.frame()->mainScreen().startupCompleted(); }, 60000);
    }
    // The pair a-b picked as the connection panel picks it (WM_APP+15 to the main window); whether the
    // device's selection followed.
    static bool selectPair(int a, int b) {
        plat::postMessage(plat::mainWindow(), plat::WM_APP_PAIR, 0, static_cast<plat::LParam>((a << 8) | b));
        return guitest::pumpUntil(
            [a, b] {
                std::uint8_t p = 0, s = 0;
                Device::instance().wirePairs.getPair(p, s);
                return p == a && s == b;
            },
            5000);
    }

    std::filesystem::path root;
    sim::Simulator simulator;
    StartupThreadControl startup{Device::instance()};
    App app;
};
