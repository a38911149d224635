#pragma once
// A manual RF level screen over the in-process simulator: the program's own links on the simulator's
// terminals, a device root and job folder of the test's own, a main window that hands board
// notifications to the UI observers and runs modal dialogs through a scripted runner, and the screen
// shown and reset as the main screen does it.

#include "tests/platform/gui/GuiTestApp.h"
#include "tests/ui/FakePairModel.h"

#include "core/comm/AnalogPbxComm.h"
#include "core/comm/SerialPortMap.h"
#include "core/comm/SmcComm.h"
#include "core/feature/BoardResult.h"
#include "core/startup/Device.h"
#include "jobdb/JobDatabase.h"
#include "jobdb/ManualResults.h"
#include "platform/base/DeviceFileSystem.h"
#include "platform/base/Messages.h"
#include "platform/base/UiBridge.h"
#include "platform/gui/GuiMessages.h"
#include "platform/gui/ScriptedModalRunner.h"
#include "platform/gui/Window.h"
#include "sim/Simulator.h"
#include "ui/AppFonts.h"
#include "ui/ShellSettings.h"

#include <QImage>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace rflevelscreen_test {

struct DispatchingMainWindow : plat::Window {
    plat::LResult windowProc(std::uint32_t message, plat::WParam w, plat::LParam l) override {
        if (message == plat::WM_APP_NOTIFY && w == 0) Observable::dispatchUiNotify(l);
        if (message == plat::WM_APP_NOTIFY && w == 1) BoardResult::dispatchUiSignal(l);
        if (message == plat::WM_APP_RUN_MODAL) return reinterpret_cast<plat::ModalRequest*>(l)->runModal();
        return 0;
    }
};

// What the sqlite3 tool prints for a query on a job file.
inline std::string sqliteTool(const std::filesystem::path& file, const std::string& sql) {
    const std::string command = "sqlite3 -readonly '" + file.string() + "' \"" + sql + "\" 2>&1";
    std::string out;
    if (std::FILE* p = ::popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, p))
            out += buffer;
        ::pclose(p);
    }
    return out;
}

// The simulator, the links and the device root; the screen of type S shown and reset.
template <class S> class ScreenOnSim : public guitest::GuiTest {
protected:
    void SetUp() override {
        guitest::GuiTest::SetUp();
        AppFonts::create();
        ASSERT_TRUE(main.createMessageOnly());
        plat::setMainWindow(main.hwnd());
        const char* base = std::getenv("VORNE_TEST_OUT");
        root = std::filesystem::path(base && *base ? std::string(base)
                                                   : std::filesystem::temp_directory_path().string()) /
               ("vorne-rfscreen-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
        fs = std::make_shared<plat::DeviceFileSystem>(root);
        ASSERT_TRUE(fs->prepare().ok());
        plat::DeviceFileSystem::setCurrent(fs);

        ASSERT_TRUE(sim.start()) << sim.error();
        SerialPortMap::set("COM6:", sim.com6Path());
        SerialPortMap::set("COM7:", sim.com7Path());
        Device& d = Device::instance(); // its features listen before the links open
        ASSERT_TRUE(SmcComm::instance().open());
        ASSERT_TRUE(AnalogPbxComm::instance().open());
        d.wirePairs.applyHardwareVersion('G');
        ASSERT_EQ(d.modeSelect.setMode(0x02, 7, 5, nullptr), 1);
        d.wireMap.setAvailableWires(0xFF, 0);

        ShellSettings& s = ShellSettings::instance();
        s.testRunning.set(0, 0);
        s.pairsMode.set(2, 0);
        s.continuousMode.set(0, 0);
        s.compareMode.set(0, 0);
        s.compareDifference.set(0, 0);
        d.wirePairs.setPairMode(0, 0);
        d.wirePairs.setPair(4, 5, 1);
        for (auto set : {jobdb::ManualResults::Live, jobdb::ManualResults::Reference})
            jobdb::ManualResults::global().resetPart(jobdb::ManualResults::Test::RfLevel, set);

        pairs.primary = 4;
        pairs.secondary = 5;
        PairSelectionModel::install(&pairs);
        screen = std::make_unique<S>(nullptr);
        ASSERT_TRUE(screen->create());
        screen->show();
        screen->reset();
    }

    void TearDown() override {
        if (screen) {
            screen->stop();
            screen->hide();
            screen->destroyWindow();
            screen.reset();
        }
        PairSelectionModel::install(nullptr);
        jobdb::JobDatabase::instance().close();
        SmcComm::instance().close();
        AnalogPbxComm::instance().close();
        sim.stop();
        SerialPortMap::clear();
        ShellSettings::instance().testRunning.set(0, 0);
        ShellSettings::instance().compareMode.set(0, 0);
        plat::setMainWindow(0);
        main.destroyWindow();
        plat::DeviceFileSystem::setCurrent(nullptr);
        std::filesystem::remove_all(root);
        guitest::GuiTest::TearDown();
    }

    void command(int id, int code) { screen->sendMessage(plat::WM_COMMAND, plat::makeWParam(id, code), 0); }
    void clickStart() { command(S::kStartStopId, plat::BN_CLICKED); }
    bool running() const { return ShellSettings::instance().testRunning.get() != 0; }
    bool waitIdle(int ms = 120000) {
        return guitest::pumpUntil([this] { return !running(); }, ms);
    }
    void lineWith(const std::string& text) {
        std::string error;
        ASSERT_TRUE(sim.lineModel().parse(text, error)) << error;
    }
    void savePng(const std::string& name) {
        screen->invalidate(true);
        guitest::pumpFor(80);
        const QImage image = screen->grabImage();
        EXPECT_TRUE(image.save(QString::fromStdString(guitest::outPath(name)))) << name;
    }
    void openJob(const std::string& name) {
        std::filesystem::create_directories(root / "CF");
        ASSERT_EQ(jobdb::JobDatabase::instance().create("\\CF\\" + name, 0), 1);
    }

    DispatchingMainWindow main;
    std::filesystem::path root;
    std::shared_ptr<plat::DeviceFileSystem> fs;
    sim::Simulator sim;
    plat::ScriptedModalRunner runner;
    FakePairModel pairs;
    std::unique_ptr<S> screen;
};

} // namespace rflevelscreen_test
