// The sequence FDR screen over the in-process simulator: a run in the On Hook stage into the End of
// Line block (cleared first), the pair list and plot drawn from the stage block, the compare view's
// Difference, the range switch and the knob, and the screenshots.

#include "tests/platform/gui/GuiTestApp.h"
#include "tests/ui/FakePairModel.h"

#include "core/boards/analog/AnalogSettings.h"
#include "core/model/ActiveTestKind.h"
#include "core/comm/AnalogPbxComm.h"
#include "core/comm/SerialPortMap.h"
#include "core/comm/SmcComm.h"
#include "core/feature/BoardResult.h"
#include "core/startup/Device.h"
#include "jobdb/SequenceGlobals.h"
#include "passes/fdr/FdrPass.h"
#include "passes/fdr/FdrViewSettings.h"
#include "platform/base/DeviceFileSystem.h"
#include "screens/sequence/fdr/DlgSeqFDR.h"
#include "sim/Simulator.h"
#include "ui/AppFonts.h"
#include "ui/ShellSettings.h"
#include "ui/ShellValues.h"

#include <QImage>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

struct DispatchingMainWindow : plat::Window {
    plat::LResult windowProc(std::uint32_t message, plat::WParam w, plat::LParam l) override {
        if (message == plat::WM_APP_NOTIFY && w == 0) Observable::dispatchUiNotify(l);
        if (message == plat::WM_APP_NOTIFY && w == 1) BoardResult::dispatchUiSignal(l);
        if (message == plat::WM_APP_RUN_MODAL) return reinterpret_cast<plat::ModalRequest*>(l)->runModal();
        return 0;
    }
};

using F = FdrTemplates;

class SeqFdrScreenTest : public guitest::GuiTest {
protected:
    void SetUp() override {
        guitest::GuiTest::SetUp();
        AppFonts::create();
        ASSERT_TRUE(main.createMessageOnly());
        plat::setMainWindow(main.hwnd());
        root = std::filesystem::temp_directory_path() /
               ("vorne-seqfdr-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
        fs = std::make_shared<plat::DeviceFileSystem>(root);
        ASSERT_TRUE(fs->prepare().ok());
        plat::DeviceFileSystem::setCurrent(fs);

        ASSERT_TRUE(sim.start()) << sim.error();
        sim.analogInstruments().setResultDelayMs(60);
        SerialPortMap::set("COM6:", sim.com6Path());
        SerialPortMap::set("COM7:", sim.com7Path());
        Device& d = Device::instance();
        ASSERT_TRUE(SmcComm::instance().open());
        ASSERT_TRUE(AnalogPbxComm::instance().open());
        d.wirePairs.applyHardwareVersion('G');
        FdrMode.set(0, 0);
        ASSERT_EQ(d.modeSelect.setMode(0x02, 7, 5, nullptr), 1);
        d.wireMap.setAvailableWires(0xFF, 0);

        ShellSettings& s = ShellSettings::instance();
        s.testRunning.set(0, 0);
        s.currentStage.set(0, 0);
        s.seqCompareMode.set(0, 0);
        s.seqCompareSource.set(1, 0);
        s.seqCompareStage.set(4, 0);
        s.fdrCalibrationMode.set(0, 0);
        FdrViewSettings& v = FdrViewSettings::instance();
        v.distanceRange.set(0, 0);
        v.shortView.setAll(0, 127, 255, 0);
        v.longView.setAll(0, 127, 255, 0);
        jobdb::LiveSequence.clear(0);
        jobdb::LiveSequence.resetIdentity();
        d.wirePairs.setPair(4, 5, 1);
        pairs.primary = 4;
        pairs.secondary = 5;
        PairSelectionModel::install(&pairs);
        screen = std::make_unique<DlgSeqFDR>(nullptr);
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
        ShellSettings::instance().testRunning.set(0, 0);
        ShellSettings::instance().seqCompareMode.set(0, 0);
        jobdb::LiveSequence.clear(0);
        FdrMode.set(0, 0);
        plat::setMainWindow(0);
        main.destroyWindow();
        plat::DeviceFileSystem::setCurrent(nullptr);
        std::filesystem::remove_all(root);
        guitest::GuiTest::TearDown();
    }

    void click(int id) { screen->sendMessage(plat::WM_COMMAND, plat::makeWParam(id, plat::BN_CLICKED), 0); }
    bool running() const { return ShellSettings::instance().testRunning.get() != 0; }
    bool waitIdle(int ms = 240000) {
        return guitest::pumpUntil([this] { return !running() && !screen->worker().bodyRunning(); }, ms);
    }
    static std::uint8_t flagOf(int stage, int a, int b) {
        std::uint8_t flag = 0;
        SeqFdrPass::blockOf(jobdb::LiveSequence, stage)->get(FdrPass::slotOf(a, b), &flag, nullptr);
        return flag;
    }
    static FdrWindow window() { return FdrTracePlot::window(); }
    void savePng(const std::string& name) {
        screen->invalidate(true);
        guitest::pumpFor(80);
        const QImage image = screen->grabImage();
        EXPECT_TRUE(image.save(QString::fromStdString(guitest::outPath(name)))) << name;
    }

    DispatchingMainWindow main;
    std::filesystem::path root;
    std::shared_ptr<plat::DeviceFileSystem> fs;
    sim::Simulator sim;
    FakePairModel pairs;
    std::unique_ptr<DlgSeqFDR> screen;
};

} // namespace

TEST_F(SeqFdrScreenTest, ARunInOnHookFillsEndOfLineAndIsDrawn) {
    std::string error;
    ASSERT_TRUE(sim.lineModel().parse("reflection pair=4-5 distance=100 kind=open\n"
                                      "reflection pair=1-2 distance=60 kind=short\n",
                                      error))
        << error;
    // An old End of Line trace on a pair the run will not reach.
    Device::instance().wireMap.setAvailableWires(0x3F, 0); // wires 7 and 8 missing
    jobdb::FdrResultBlock::Record old{};
    SeqFdrPass::blockOf(jobdb::LiveSequence, 4)->set(FdrPass::slotOf(7, 8), 3, old.data(), old.data() + 4096, 0);

    EXPECT_EQ(ActiveTestKind.get(), DlgSeqFDR::kTestKind);
    click(DlgSeqBase::kStartStopId);
    EXPECT_TRUE(running());
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(flagOf(4, 4, 5), 3);
    EXPECT_EQ(flagOf(4, 1, 2), 3);
    EXPECT_EQ(flagOf(4, 7, 8), jobdb::ResultsLayout::kNoRecord) << "the old trace is gone";
    EXPECT_EQ(flagOf(4, 1, 7), jobdb::ResultsLayout::kNoRecord) << "wire 7 is missing";
    EXPECT_TRUE(screen->plotModel().hasData(FdrPass::slotOf(4, 5), 0)) << "the plot reads End of Line";
    EXPECT_EQ(screen->plotModel().live()[static_cast<std::size_t>(FdrPass::slotOf(4, 5))].twoTraces, 1u);
    EXPECT_EQ(FdrMode.get(), 0);
    savePng("seq_fdr_trace.png");

    // Compared with itself in the End of Line stage: live above, B below.
    ShellSettings::instance().seqCompareMode.set(2, 1);
    guitest::pumpFor(40);
    EXPECT_TRUE(screen->plotModel().hasData(FdrPass::slotOf(4, 5), 1));
    savePng("seq_fdr_difference.png");
}

TEST_F(SeqFdrScreenTest, RangeSwitchUnitsAndKnob) {
    // Long -> Short with Long step 1 and Short step 4: the cursor's index times 4.
    FdrViewSettings::instance().distanceRange.set(1, 1);
    FdrViewSettings::instance().longView.setAll(0, 20, 255, 1);
    guitest::pumpFor(20);
    click(F::kShortId);
    EXPECT_EQ(FdrTracePlot::range(), 0);
    EXPECT_EQ(window().cursor, 80);
    // Index 100 of the Long range: 1608.87 ft, 490.509 m.
    FdrViewSettings::instance().distanceRange.set(1, 1);
    FdrViewSettings::instance().longView.setAll(0, 100, 255, 1);
    guitest::pumpFor(20);
    EXPECT_EQ(screen->plot().cursorText(), "1608.87 ft");
    click(F::kMetricId);
    EXPECT_EQ(screen->plot().cursorText(), "490.509 m");
    click(F::kEnglishId);
    // Knob +1 moves the cursor by 1, -1 by 0 (half the steps, toward zero).
    screen->plot().setFocus();
    EXPECT_TRUE(screen->onKnob(1));
    EXPECT_EQ(window().cursor, 101);
    EXPECT_TRUE(screen->onKnob(-1));
    EXPECT_EQ(window().cursor, 101);
    // Zoom: 255 -> 127 -> 63 -> 31, then "+" is disabled.
    for (int expected : {127, 63, 31}) {
        click(F::kZoomInId);
        EXPECT_EQ(window().width(), expected);
    }
    EXPECT_FALSE(screen->zoomInButton().isEnabled());
    EXPECT_TRUE(screen->zoomOutButton().isEnabled());
}
