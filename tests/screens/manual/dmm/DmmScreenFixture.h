#pragma once
// The manual DMM screen over the in-process simulator: the program's own links opened on the
// simulator's terminals, a device root and job folder of the test's own, a main window that hands board
// notifications to the UI observers and runs modal dialogs through a scripted runner, and the screen
// shown and reset as the main screen does it.

#include "tests/platform/gui/GuiTestApp.h"
#include "tests/ui/FakePairModel.h"

#include "core/boards/analog/AnalogSettings.h"
#include "core/comm/AnalogPbxComm.h"
#include "core/comm/SerialPortMap.h"
#include "core/comm/SmcComm.h"
#include "core/feature/BoardResult.h"
#include "core/startup/Device.h"
#include "jobdb/JobDatabase.h"
#include "jobdb/ManualResults.h"
#include "jobdb/PairLabels.h"
#include "platform/base/DeviceFileSystem.h"
#include "platform/gui/ScriptedModalRunner.h"
#include "screens/manual/dmm/DlgManualDMM.h"
#include "sim/Simulator.h"
#include "ui/AppFonts.h"
#include "ui/DlgMessage.h"
#include "ui/ShellSettings.h"
#include "ui/ShellValues.h"

#include <QImage>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace dmmscreen_test {

struct DispatchingMainWindow : plat::Window {
    plat::LResult windowProc(std::uint32_t message, plat::WParam w, plat::LParam l) override {
        if (message == plat::WM_APP_NOTIFY && w == 0) Observable::dispatchUiNotify(l);
        if (message == plat::WM_APP_NOTIFY && w == 1) BoardResult::dispatchUiSignal(l);
        if (message == plat::WM_APP_RUN_MODAL) return reinterpret_cast<plat::ModalRequest*>(l)->runModal();
        return 0;
    }
};

using Cell = jobdb::ManualResults::DmmGroup;
using Results = jobdb::ManualResults;

class DmmScreenTest : public guitest::GuiTest {
protected:
    static constexpr std::uint32_t kWaitDivisor = 30;

    void SetUp() override {
        guitest::GuiTest::SetUp();
        AppFonts::create();
        ASSERT_TRUE(main.createMessageOnly());
        plat::setMainWindow(main.hwnd());
        const char* base = std::getenv("VORNE_TEST_OUT");
        root = std::filesystem::path(base && *base ? std::string(base)
                                                   : std::filesystem::temp_directory_path().string()) /
               ("vorne-dmmscreen-" + std::to_string(::getpid()) + "-" +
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
        jobdb::PairLabels::setPlusHW(true); // the job stores shield and earth rows on this matrix
        d.dmm.setDirectPair(0);
        CapacitanceByDmm.set(1, 0);
        RunAdjustment.set(0.0, 0);
        ReplyHold.set(0, 0);
        ASSERT_EQ(d.volume.set(20, 5, nullptr), 1);
        ASSERT_EQ(d.modeSelect.setMode(0x02, 7, 5, nullptr), 1);
        DmmPass::setWaitDivisor(kWaitDivisor);

        ShellSettings& s = ShellSettings::instance();
        s.testRunning.set(0, 0);
        s.pairsMode.set(2, 0);
        s.continuousMode.set(0, 0);
        s.compareMode.set(0, 0);
        s.compareDifference.set(0, 0);
        s.dmmCalibrationMode.set(0, 0);
        s.optionLock.set(0, 0);
        s.debugOutput.set(0, 0);
        displayModeValue().set(2, 0);
        d.wirePairs.setPairMode(0, 0);
        d.wirePairs.setPair(4, 5, 1);

        // The strips draw the selection through the pair model the shell installs.
        pairs.primary = 4;
        pairs.secondary = 5;
        PairSelectionModel::install(&pairs);
        screen = std::make_unique<DlgManualDMM>(nullptr);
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
        DmmPass::setWaitDivisor(1);
        jobdb::JobDatabase::instance().close();
        jobdb::PairLabels::setPlusHW(false);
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
    void chooseTest(int index) {
        combo(DlgManualDMM::kTests).setCurSel(index);
        command(DlgManualDMM::kTests, plat::CBN_SELCHANGE);
    }
    plat::ComboBox& combo(int id) { return *dynamic_cast<plat::ComboBox*>(screen->item(id)); }
    void toggleView() {
        command(DlgManualDMM::kViewToggle, plat::BN_CLICKED);
        guitest::pumpFor(30);
    }
    bool running() const { return ShellSettings::instance().testRunning.get() != 0; }
    bool waitIdle(int ms = 60000) {
        return guitest::pumpUntil([this] { return !running(); }, ms);
    }
    static int orderedRow(int a, int b) {
        int row = -1;
        Device::instance().wireMap.wiresToPair(a, b, &row);
        return row;
    }
    static Cell pairCell(Results::Set set, int a, int b, int row) {
        int natural = 0;
        WireMap::wiresToNaturalPair(a, b, &natural);
        return Results::global().read(set, [&](const Results::Parts& p) {
            return p.dmm.pairs[static_cast<std::size_t>(natural)][static_cast<std::size_t>(row)];
        });
    }
    static void setPairCell(Results::Set set, int a, int b, int row, Cell cell) {
        int natural = 0;
        WireMap::wiresToNaturalPair(a, b, &natural);
        Results::global().write(set, [&](Results::Parts& p) {
            p.dmm.pairs[static_cast<std::size_t>(natural)][static_cast<std::size_t>(row)] = cell;
        });
        Results::global().notify(0);
    }
    // Answers the next message box and keeps its text.
    void answerMessage(int result = plat::IDOK) {
        runner.push([this, result](plat::Dialog& d) {
            messages.push_back(d.itemText(DlgMessage::kTextId)); // DlgMessageOK's is the same
            return result;
        });
    }
    void savePng(const std::string& name) {
        screen->invalidate(true);
        guitest::pumpFor(80);
        const QImage image = screen->grabImage();
        EXPECT_TRUE(image.save(QString::fromStdString(guitest::outPath(name)))) << name;
    }
    void openJob() {
        std::filesystem::create_directories(root / "CF");
        ASSERT_EQ(jobdb::JobDatabase::instance().create("\\CF\\dmm.VRN", 0), 1);
    }

    DispatchingMainWindow main;
    std::filesystem::path root;
    std::shared_ptr<plat::DeviceFileSystem> fs;
    sim::Simulator sim;
    plat::ScriptedModalRunner runner;
    std::vector<std::string> messages; // texts of the message boxes answered
    FakePairModel pairs;
    std::unique_ptr<DlgManualDMM> screen;
};

} // namespace dmmscreen_test
