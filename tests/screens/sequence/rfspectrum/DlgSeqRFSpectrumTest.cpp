// The sequence RF spectrum screen over the in-process simulator (its default line: a 7,000 kHz carrier
// on 1-2, a 27,125 kHz one on 4-5): a sweep of the 28 pairs into the current stage, drawn from the
// stage block, compared with another stage, and Analyze on the selected pair; the screenshots.

#include "tests/platform/gui/GuiTestApp.h"
#include "tests/ui/FakePairModel.h"

#include "core/model/ActiveTestKind.h"
#include "core/comm/AnalogPbxComm.h"
#include "core/comm/SerialPortMap.h"
#include "core/comm/SmcComm.h"
#include "core/feature/BoardResult.h"
#include "core/startup/Device.h"
#include "jobdb/SequenceGlobals.h"
#include "passes/rfspectrum/RfRanges.h"
#include "passes/rfspectrum/RfSpectrumPass.h"
#include "passes/rfspectrum/SeqRfSpectrumPass.h"
#include "platform/base/DeviceFileSystem.h"
#include "screens/sequence/rfspectrum/DlgSeqRFSpectrum.h"
#include "sim/Simulator.h"
#include "ui/AppFonts.h"
#include "ui/ShellSettings.h"
#include "ui/ShellValues.h"

#include "jobdb/ResultsLayout.h"

#include <QImage>

#include <algorithm>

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

using T = RfSpectrumTemplates;

class SeqRfScreenTest : public guitest::GuiTest {
protected:
    void SetUp() override {
        guitest::GuiTest::SetUp();
        AppFonts::create();
        ASSERT_TRUE(main.createMessageOnly());
        plat::setMainWindow(main.hwnd());
        root = std::filesystem::temp_directory_path() /
               ("vorne-seqrf-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
        fs = std::make_shared<plat::DeviceFileSystem>(root);
        ASSERT_TRUE(fs->prepare().ok());
        plat::DeviceFileSystem::setCurrent(fs);

        ASSERT_TRUE(sim.start()) << sim.error();
        sim.analogRf().setBlockGapMs(5, 15);
        SerialPortMap::set("COM6:", sim.com6Path());
        SerialPortMap::set("COM7:", sim.com7Path());
        Device& d = Device::instance();
        ASSERT_TRUE(SmcComm::instance().open());
        ASSERT_TRUE(AnalogPbxComm::instance().open());
        d.wirePairs.applyHardwareVersion('G');
        ASSERT_EQ(d.modeSelect.setMode(0x02, 7, 5, nullptr), 1);
        d.wireMap.setAvailableWires(0xFF, 0);

        ShellSettings& s = ShellSettings::instance();
        s.testRunning.set(0, 0);
        s.currentStage.set(0, 0);
        s.seqCompareMode.set(0, 0);
        s.seqCompareSource.set(1, 0);
        s.seqCompareStage.set(4, 0);
        s.traceDrawing.set(0, 0);
        RfRanges& r = RfRanges::instance();
        r.frequency.setAll(30, 42510, 85000, 0);
        r.window.setAll(41999, 42510, 43022, 0);
        r.view.setAll(41999, 42510, 43022, 0);
        jobdb::LiveSequence.clear(0);
        jobdb::LiveSequence.resetIdentity();
        d.wirePairs.setPair(4, 5, 1);
        pairs.primary = 4;
        pairs.secondary = 5;
        PairSelectionModel::install(&pairs);
        screen = std::make_unique<DlgSeqRFSpectrum>(nullptr);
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
        SeqRfSpectrumPass::blockOf(jobdb::LiveSequence, stage)->get(RfSpectrumPass::slotOf(a, b), &flag, nullptr);
        return flag;
    }
    static jobdb::RfSpectrumResultBlock::Record recordOf(int stage, int a, int b) {
        jobdb::RfSpectrumResultBlock::Record r{};
        SeqRfSpectrumPass::blockOf(jobdb::LiveSequence, stage)->get(RfSpectrumPass::slotOf(a, b), nullptr, &r);
        return r;
    }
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

    DispatchingMainWindow main;
    std::filesystem::path root;
    std::shared_ptr<plat::DeviceFileSystem> fs;
    sim::Simulator sim;
    FakePairModel pairs;
    std::unique_ptr<DlgSeqRFSpectrum> screen;
};

} // namespace

TEST_F(SeqRfScreenTest, ASweepFillsTheStageForEveryPairAndIsCompared) {
    EXPECT_EQ(screen->getName(), "Seq_RF_Spectrum");
    EXPECT_EQ(ActiveTestKind.get(), DlgSeqRFSpectrum::kTestKind);
    ShellSettings::instance().currentStage.set(1, 1);
    screen->start();
    EXPECT_TRUE(running());
    EXPECT_FALSE(screen->view().analyzeButton.isEnabled()); // no Analyze during a sweep
    ASSERT_TRUE(waitIdle());
    for (int a = 1; a <= 8; ++a)
        for (int b = a + 1; b <= 8; ++b)
            EXPECT_EQ(flagOf(1, a, b), 1) << a << "-" << b;
    const auto r = recordOf(1, 1, 2);
    const auto peak = std::max_element(r.begin() + 600, r.begin() + 800) - r.begin();
    EXPECT_EQ(30 + 10 * static_cast<int>(peak), 7000);
    EXPECT_TRUE(screen->records().hasData(0, RfSpectrumPass::slotOf(4, 5)));
    EXPECT_TRUE(screen->view().analyzeButton.isEnabled());

    // Wire 8 away: its seven pairs are skipped and keep no data (the stage was cleared at Start).
    Device::instance().wireMap.setAvailableWires(0x7F, 1);
    ShellSettings::instance().currentStage.set(2, 1);
    screen->start();
    EXPECT_TRUE(running());
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(flagOf(2, 1, 8), jobdb::ResultsLayout::kNoRecord);
    EXPECT_EQ(flagOf(2, 4, 5), 1);
    Device::instance().wireMap.setAvailableWires(0xFF, 1);

    // B: the Off Hook stage of the live sequence, in the difference view.
    ShellSettings::instance().seqCompareSource.set(1, 1);
    ShellSettings::instance().seqCompareStage.set(1, 1);
    ShellSettings::instance().seqCompareMode.set(2, 1);
    guitest::pumpFor(50);
    EXPECT_TRUE(screen->records().hasData(1, RfSpectrumPass::slotOf(1, 8)));
    EXPECT_FALSE(screen->records().hasData(0, RfSpectrumPass::slotOf(1, 8)));
    Device::instance().wirePairs.setPair(4, 5, 1);
    screen->selectPair(4, 5);
    type("27125");
    click(T::kGoId);
    savePng("seq_rf_spectrum.png");
    ShellSettings::instance().seqCompareMode.set(0, 1);
}

TEST_F(SeqRfScreenTest, AnalyzeStaysOnTheSelectedPairUntilStopped) {
    RfRanges::instance().frequency.setValue(27125, 1);
    click(T::kAnalyzeId);
    EXPECT_TRUE(running());
    EXPECT_EQ(RfRanges::get(RfRanges::instance().window), (RfSpan{26614, 27125, 27637}));
    ASSERT_TRUE(guitest::pumpUntil(
        [] { return Device::instance().rfSpectrumResult.getLastBlock().count == 1024; }, 20000));
    const auto block = Device::instance().rfSpectrumResult.buffer();
    EXPECT_EQ(26614 + (std::max_element(block.begin(), block.end()) - block.begin()), 27125);
    guitest::pumpFor(400);
    savePng("seq_rf_spectrum_analyze.png");
    click(T::kSweepId); // Sweep during Analyze: the analysis stops, a sweep starts
    EXPECT_FALSE(screen->view().analyzeMode());
    screen->stop();
    ASSERT_TRUE(waitIdle(10000));
}
