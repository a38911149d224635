#pragma once
// A test screen over the in-process simulator: the program's own links opened on the simulator's
// terminals, the FDR model loaded with the board's factory calibration, a device root of the test's
// own, a main window that hands board notifications to the UI observers, runs modal dialogs through a
// scripted runner and records the screens and panels asked for (WM_APP+14), and the screen shown and
// reset as the main screen does it.

#include "tests/platform/gui/GuiTestApp.h"
#include "tests/ui/FakePairModel.h"

#include "core/boards/analog/AnalogSettings.h"
#include "core/comm/AnalogPbxComm.h"
#include "core/comm/SerialPortMap.h"
#include "core/comm/SmcComm.h"
#include "core/feature/BoardResult.h"
#include "core/startup/Device.h"
#include "passes/dmm/DmmPass.h"
#include "platform/base/DeviceFileSystem.h"
#include "platform/base/Messages.h"
#include "platform/gui/GuiMessages.h"
#include "platform/gui/ScriptedModalRunner.h"
#include "platform/gui/Window.h"
#include "sim/AnalogPhysics.h"
#include "sim/Simulator.h"
#include "ui/AppFonts.h"
#include "ui/ShellSettings.h"
#include "ui/ShellValues.h"

#include <QImage>

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

namespace simscreen_test {

struct RecordingMainWindow : plat::Window {
    std::mutex mutex;
    std::vector<plat::LParam> shown; // WM_APP+14 requests, in order

    plat::LResult windowProc(std::uint32_t message, plat::WParam w, plat::LParam l) override {
        if (message == plat::WM_APP_NOTIFY && w == 0) Observable::dispatchUiNotify(l);
        if (message == plat::WM_APP_NOTIFY && w == 1) BoardResult::dispatchUiSignal(l);
        if (message == plat::WM_APP_RUN_MODAL) return reinterpret_cast<plat::ModalRequest*>(l)->runModal();
        if (message == plat::WM_APP_SHOW) {
            std::lock_guard lock(mutex);
            shown.push_back(l);
        }
        return 0;
    }
    std::vector<plat::LParam> shownSoFar() {
        std::lock_guard lock(mutex);
        return shown;
    }
};

template <typename Screen> class SimScreenTest : public guitest::GuiTest {
protected:
    void SetUp() override {
        guitest::GuiTest::SetUp();
        AppFonts::create();
        ASSERT_TRUE(main.createMessageOnly());
        plat::setMainWindow(main.hwnd());
        const char* base = std::getenv("VORNE_TEST_OUT");
        root = std::filesystem::path(base && *base ? std::string(base)
                                                   : std::filesystem::temp_directory_path().string()) /
               ("vorne-simscreen-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
        fs = std::make_shared<plat::DeviceFileSystem>(root);
        ASSERT_TRUE(fs->prepare().ok());
        plat::DeviceFileSystem::setCurrent(fs);

        ASSERT_TRUE(sim.start()) << sim.error();
        sim.analogInstruments().setResultDelayMs(15);
        SerialPortMap::set("COM6:", sim.com6Path());
        SerialPortMap::set("COM7:", sim.com7Path());
        Device& d = Device::instance(); // its features listen before the links open
        ASSERT_TRUE(SmcComm::instance().open());
        ASSERT_TRUE(AnalogPbxComm::instance().open());
        d.wirePairs.applyHardwareVersion('G');
        d.wireMap.setAvailableWires(0xFF, 0);
        std::vector<std::uint8_t> image;
        for (std::uint8_t i = 0; i < 12; ++i) {
            const auto block = sim::AnalogPhysics::factoryCalibrationBlock(i);
            image.insert(image.end(), block.begin(), block.end());
        }
        ASSERT_TRUE(d.fdrCalibration.takeFileContents(image));
        d.fdrCalibration.loadIntoModel();
        FdrMode.set(0, 0);
        ASSERT_EQ(d.modeSelect.setMode(0x02, 7, 5, nullptr), 1);
        DmmPass::setWaitDivisor(20);

        ShellSettings& s = ShellSettings::instance();
        s.testRunning.set(0, 0);
        s.pairsMode.set(2, 0);
        s.optionLock.set(0, 0);
        s.continuousMode.set(0, 0);
        s.compareMode.set(0, 0);
        s.seqCompareMode.set(0, 0);
        s.currentStage.set(0, 0);
        d.wirePairs.setPairMode(0, 0);
        d.wirePairs.setPair(4, 5, 1);
        currentPanelValue().set(0, 0);

        pairs.primary = 4;
        pairs.secondary = 5;
        PairSelectionModel::install(&pairs);
        screen = std::make_unique<Screen>(nullptr);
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
        SmcComm::instance().close();
        AnalogPbxComm::instance().close();
        sim.stop();
        SerialPortMap::clear();
        DmmPass::setWaitDivisor(1);
        ShellSettings::instance().testRunning.set(0, 0);
        ShellSettings::instance().optionLock.set(0, 0);
        FdrScalarResult.set(-1, 0);
        plat::setMainWindow(0);
        main.destroyWindow();
        plat::DeviceFileSystem::setCurrent(nullptr);
        std::filesystem::remove_all(root);
        guitest::GuiTest::TearDown();
    }

    void command(int id, int code) { screen->sendMessage(plat::WM_COMMAND, plat::makeWParam(id, code), 0); }
    void clickStart() { command(1066, plat::BN_CLICKED); }
    static bool running() { return ShellSettings::instance().testRunning.get() != 0; }
    bool waitIdle(int ms = 120000) {
        return guitest::pumpUntil([] { return !running(); }, ms);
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
    static int rowOf(int a, int b) {
        int row = -1;
        Device::instance().wireMap.wiresToPair(static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b),
                                               &row);
        return row;
    }

    RecordingMainWindow main;
    std::filesystem::path root;
    std::shared_ptr<plat::DeviceFileSystem> fs;
    sim::Simulator sim;
    plat::ScriptedModalRunner runner;
    FakePairModel pairs;
    std::unique_ptr<Screen> screen;
};

// The line of the classification tests: scalars on most pairs, profiles on two, one pair silent,
// voltages on three.
inline constexpr const char* kClassifyLine = "pair 4-5 vdc=-48\n"
                                             "pair 6-7 vdc=0.05 vac=0.1 res=2e5\n"
                                             "pair 3-5 vdc=0.05 vac=0.2\n"
                                             "balance pair=*-* value=400 form=scalar\n"
                                             "balance pair=1-2 value=120 form=scalar\n"
                                             "balance pair=3-6 value=240 form=scalar\n"
                                             "balance pair=4-5 value=150\n"
                                             "balance pair=7-8 value=300\n"
                                             "balance pair=1-8 value=0 form=silent\n";

} // namespace simscreen_test
