#pragma once
// The manual RF spectrum screen over the in-process simulator (its default line: a 7,000 kHz carrier
// on 1-2, a 27,125 kHz one on 4-5): the program's own links opened on the simulator's terminals, a
// device root and job folder of the test's own, a main window that hands board notifications to the
// UI observers and runs modal dialogs through a scripted runner, and the screen shown and reset as the
// main screen does it.

#include "tests/platform/gui/GuiTestApp.h"
#include "tests/ui/FakePairModel.h"

#include "core/comm/AnalogPbxComm.h"
#include "core/comm/SerialPortMap.h"
#include "core/comm/SmcComm.h"
#include "core/feature/BoardResult.h"
#include "core/startup/Device.h"
#include "jobdb/JobDatabase.h"
#include "jobdb/ManualResults.h"
#include "passes/rfspectrum/RfRanges.h"
#include "platform/base/DeviceFileSystem.h"
#include "platform/gui/ScriptedModalRunner.h"
#include "screens/manual/rfspectrum/DlgManualRFSpectrum.h"
#include "sim/Simulator.h"
#include "ui/AppFonts.h"
#include "ui/ShellSettings.h"
#include "ui/ShellValues.h"

#include <QImage>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace rfscreen_test {

struct DispatchingMainWindow : plat::Window {
    plat::LResult windowProc(std::uint32_t message, plat::WParam w, plat::LParam l) override {
        if (message == plat::WM_APP_NOTIFY && w == 0) Observable::dispatchUiNotify(l);
        if (message == plat::WM_APP_NOTIFY && w == 1) BoardResult::dispatchUiSignal(l);
        if (message == plat::WM_APP_RUN_MODAL) return reinterpret_cast<plat::ModalRequest*>(l)->runModal();
        return 0;
    }
};

using Results = jobdb::ManualResults;

class RfScreenTest : public guitest::GuiTest {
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
        sim.analogRf().setBlockGapMs(5, 15);
        SerialPortMap::set("COM6:", sim.com6Path());
        SerialPortMap::set("COM7:", sim.com7Path());
        Device& d = Device::instance(); // its features listen before the links open
        ASSERT_TRUE(SmcComm::instance().open());
        ASSERT_TRUE(AnalogPbxComm::instance().open());
        d.wirePairs.applyHardwareVersion('G');
        ASSERT_EQ(d.modeSelect.setMode(0x02, 7, 5, nullptr), 1);

        ShellSettings& s = ShellSettings::instance();
        s.testRunning.set(0, 0);
        s.pairsMode.set(2, 0);
        s.continuousMode.set(0, 0);
        s.compareMode.set(0, 0);
        s.compareDifference.set(0, 0);
        s.optionLock.set(0, 0);
        s.traceDrawing.set(0, 0);
        RfRanges& r = RfRanges::instance();
        r.frequency.setAll(30, 42510, 85000, 0);
        r.window.setAll(41999, 42510, 43022, 0);
        r.view.setAll(41999, 42510, 43022, 0);
        d.wirePairs.setPairMode(0, 0);
        d.wirePairs.setPair(1, 2, 1);

        pairs.primary = 1;
        pairs.secondary = 2;
        PairSelectionModel::install(&pairs);
        screen = std::make_unique<DlgManualRFSpectrum>(nullptr);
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
    void clickStart() { command(DlgManual::kStartStopId, plat::BN_CLICKED); }
    bool running() const { return ShellSettings::instance().testRunning.get() != 0; }
    bool waitIdle(int ms = 120000) {
        return guitest::pumpUntil([this] { return !running(); }, ms);
    }
    void lineWith(const std::string& text) {
        std::string error;
        ASSERT_TRUE(sim.lineModel().parse(text, error)) << error;
    }
    static Results::RfSpectrumRecord record(Results::Set set, int a, int b) {
        int natural = 0;
        WireMap::wiresToNaturalPair(a, b, &natural);
        return Results::global().read(set, [&](const Results::Parts& p) {
            return p.rfSpectrum[static_cast<std::size_t>(natural)];
        });
    }
    void selectPair(int a, int b) {
        pairs.primary = static_cast<std::uint8_t>(a);
        pairs.secondary = static_cast<std::uint8_t>(b);
        Device::instance().wirePairs.setPair(static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b), 1);
        screen->selectPair(static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b));
    }
    // Types into the frequency edit as the operator does.
    void type(const std::string& text) {
        screen->view().frequency.setWindowText("");
        for (char c : text)
            screen->view().frequency.sendMessage(plat::WM_CHAR, static_cast<plat::WParam>(c), 0);
    }
    void savePng(const std::string& name) {
        screen->invalidate(true);
        guitest::pumpFor(80);
        const QImage image = screen->grabImage();
        EXPECT_TRUE(image.save(QString::fromStdString(guitest::outPath(name)))) << name;
    }
    void openJob() {
        std::filesystem::create_directories(root / "CF");
        ASSERT_EQ(jobdb::JobDatabase::instance().create("\\CF\\rf.VRN", 0), 1);
    }

    DispatchingMainWindow main;
    std::filesystem::path root;
    std::shared_ptr<plat::DeviceFileSystem> fs;
    sim::Simulator sim;
    plat::ScriptedModalRunner runner;
    FakePairModel pairs;
    std::unique_ptr<DlgManualRFSpectrum> screen;
};

} // namespace rfscreen_test
