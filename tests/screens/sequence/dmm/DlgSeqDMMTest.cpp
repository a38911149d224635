// The sequence DMM screen over the in-process simulator: the presets and the summary, the refusal without
// a test type, a whole run over the 28 pairs into the current stage with the voltage check, the
// question before resistance reaches pairs whose voltage was never measured, and Stop mid-run.

#include "tests/platform/gui/GuiTestApp.h"
#include "tests/ui/FakePairModel.h"

#include "core/boards/analog/AnalogSettings.h"
#include "core/codecs/DmmCodes.h"
#include "core/codecs/DmmFormat.h"
#include "core/comm/AnalogPbxComm.h"
#include "core/comm/SerialPortMap.h"
#include "core/comm/SmcComm.h"
#include "core/feature/BoardResult.h"
#include "core/startup/Device.h"
#include "jobdb/SequenceGlobals.h"
#include "passes/dmm/DmmResultCell.h"
#include "platform/base/DeviceFileSystem.h"
#include "platform/gui/ScriptedModalRunner.h"
#include "screens/sequence/dmm/DlgSeqDMM.h"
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

namespace {

using F = DmmFunction;
using Choices = SeqDmmPass::Choices;

struct DispatchingMainWindow : plat::Window {
    std::vector<int> commands;
    plat::LResult windowProc(std::uint32_t message, plat::WParam w, plat::LParam l) override {
        if (message == plat::WM_APP_NOTIFY && w == 0) Observable::dispatchUiNotify(l);
        if (message == plat::WM_APP_NOTIFY && w == 1) BoardResult::dispatchUiSignal(l);
        if (message == plat::WM_APP_RUN_MODAL) return reinterpret_cast<plat::ModalRequest*>(l)->runModal();
        if (message == plat::WM_COMMAND) commands.push_back(static_cast<int>(w & 0xFFFF));
        return 0;
    }
};

class SeqDmmScreenTest : public guitest::GuiTest {
protected:
    void SetUp() override {
        guitest::GuiTest::SetUp();
        AppFonts::create();
        ASSERT_TRUE(main.createMessageOnly());
        plat::setMainWindow(main.hwnd());
        root = std::filesystem::temp_directory_path() /
               ("vorne-seqdmm-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
        fs = std::make_shared<plat::DeviceFileSystem>(root);
        ASSERT_TRUE(fs->prepare().ok());
        plat::DeviceFileSystem::setCurrent(fs);

        ASSERT_TRUE(sim.start()) << sim.error();
        SerialPortMap::set("COM6:", sim.com6Path());
        SerialPortMap::set("COM7:", sim.com7Path());
        Device& d = Device::instance();
        ASSERT_TRUE(SmcComm::instance().open());
        ASSERT_TRUE(AnalogPbxComm::instance().open());
        d.dmm.setDirectPair(0);
        CapacitanceByDmm.set(1, 0);
        ASSERT_EQ(d.volume.set(20, 5, nullptr), 1);
        ASSERT_EQ(d.modeSelect.setMode(0x02, 7, 5, nullptr), 1);
        d.balancedPairs.loadTestTypes(); // no file: the defaults
        DmmPass::setWaitDivisor(30);

        ShellSettings& s = ShellSettings::instance();
        s.testRunning.set(0, 0);
        s.currentStage.set(1, 0);
        s.pairsMode.set(0, 0);
        s.seqCompareMode.set(0, 0);
        s.debugOutput.set(0, 0);
        displayModeValue().set(2, 0);
        jobdb::LiveSequence.clear(0);
        jobdb::LiveSequence.resetIdentity();
        PairSelectionModel::install(&pairs);
        screen = std::make_unique<DlgSeqDMM>(nullptr);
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
        SmcComm::instance().close();
        AnalogPbxComm::instance().close();
        sim.stop();
        SerialPortMap::clear();
        ShellSettings::instance().testRunning.set(0, 0);
        jobdb::LiveSequence.clear(0);
        plat::setMainWindow(0);
        main.destroyWindow();
        plat::DeviceFileSystem::setCurrent(nullptr);
        std::filesystem::remove_all(root);
        guitest::GuiTest::TearDown();
    }

    void click(int id) { screen->sendMessage(plat::WM_COMMAND, plat::makeWParam(id, plat::BN_CLICKED), 0); }
    bool running() const { return ShellSettings::instance().testRunning.get() != 0; }
    bool waitIdle(int ms = 120000) {
        return guitest::pumpUntil([this] { return !running() && !screen->bodyRunning(); }, ms);
    }
    static jobdb::ResultCell pairCell(int stage, int a, int b, int row) {
        int natural = 0;
        WireMap::wiresToNaturalPair(static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b), &natural);
        jobdb::ResultCell c;
        jobdb::LiveSequence.stageAt(stage).getDmm()->getPairCell(natural, row, &c.value, &c.range, &c.state);
        return c;
    }
    static int orderedRow(int a, int b) {
        int row = -1;
        Device::instance().wireMap.wiresToPair(static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b), &row);
        return row;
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
    plat::ScriptedModalRunner runner;
    FakePairModel pairs;
    std::unique_ptr<DlgSeqDMM> screen;
};

} // namespace

TEST_F(SeqDmmScreenTest, PresetsSummaryAndWarningFollowTheChoice) {
    EXPECT_EQ(screen->summaryText(), "- None\n- None\n- None\n- None\n- None\n- None\n");
    // The default presets: BLOCK VDC and RES balanced; PHONE the same and IDC on all wires.
    click(DlgSeqDMM::kPhone);
    EXPECT_EQ(screen->summaryText(), "- Balanced\n- None\n- Balanced\n- None\n- All Wires\n- None\n");
    EXPECT_TRUE(screen->radioChecked(DlgSeqDMM::kPhone));
    EXPECT_FALSE(screen->radioChecked(DlgSeqDMM::kBlock));
    // VAC None is below RES Balanced: the warning shows.
    EXPECT_EQ(screen->warningTitle(), DlgSeqDMM::kWarning);
    EXPECT_EQ(screen->warningText(), DlgSeqDMM::kResWarning);

    click(DlgSeqDMM::kAll);
    EXPECT_EQ(screen->summaryText(), "- All Pairs\n- All Pairs\n- All Pairs\n- All Pairs\n- All Wires\n- All Wires\n");
    EXPECT_FALSE(screen->radioChecked(DlgSeqDMM::kPhone));
    EXPECT_EQ(screen->warningTitle(), " ");

    click(DlgSeqDMM::kNone);
    EXPECT_EQ(screen->warningTitle(), DlgSeqDMM::kAttention);
    EXPECT_EQ(screen->warningText(), DlgSeqDMM::kNoTestType);
    // Start is refused with the same message, and nothing runs.
    click(DlgSeqDMM::kStartStopId);
    EXPECT_FALSE(running());
    EXPECT_EQ(screen->warningTitle(), DlgSeqDMM::kAttention);

    click(DlgSeqDMM::kCustom);
    guitest::pumpUntil([&] { return !main.commands.empty(); }, 2000);
    EXPECT_EQ(main.commands, std::vector<int>{DlgSeqDMM::kTestTypesCommand});

    // Identical presets cannot be told apart: the radios keep their state whatever the choice.
    click(DlgSeqDMM::kPhone);
    ASSERT_TRUE(screen->radioChecked(DlgSeqDMM::kPhone));
    Device::instance().balancedPairs.setTestType(1, BalancedPairs::Idc, 0);
    Choices{2, 0, 0, 0, 0, 0}.storeIn(jobdb::LiveSequence);
    screen->showTestTypes();
    EXPECT_TRUE(screen->radioChecked(DlgSeqDMM::kPhone));
    EXPECT_EQ(screen->summaryText(), "- All Pairs\n- None\n- None\n- None\n- None\n- None\n");
    Device::instance().balancedPairs.loadTestTypes();
}

TEST_F(SeqDmmScreenTest, AllPairsRunFillsTheStageWithTheLineModelAndSkipsLivePairs) {
    click(DlgSeqDMM::kAll);
    click(DlgSeqDMM::kStartStopId);
    ASSERT_TRUE(running());
    EXPECT_NE(screen->statusText().find("Sequence Test Running: Telephone Off-hook"), std::string::npos);
    ASSERT_TRUE(guitest::pumpUntil([&] { return pairCell(1, 4, 5, 0).holdsValue(); }, 60000));
    savePng("seq_dmm_running.png");
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(screen->startStopButton().windowText(), "Start");

    // The line model's values in stage 1 (Off-hook), nothing in the other stages.
    const auto value = [](const jobdb::ResultCell& c, F f) { return dmmToValue(DmmResultCell::fromResultCell(c, f)); };
    EXPECT_FLOAT_EQ(value(pairCell(1, 4, 5, 0), F::Vdc), -48.0f);
    EXPECT_FLOAT_EQ(value(pairCell(1, 2, 4, 0), F::Vdc), 5.0f);
    EXPECT_FALSE(pairCell(0, 4, 5, 0).holdsValue());
    for (auto [a, b] : {std::pair{4, 5}, std::pair{2, 4}})
        for (int row : {2, 3}) EXPECT_EQ(pairCell(1, a, b, row).state, dmm::kMarker) << a << "-" << b;
    EXPECT_NEAR(value(pairCell(1, 6, 7, 2), F::Res), 2e5f, 2e3f);
    EXPECT_NEAR(value(pairCell(1, 1, 2, 3), F::Cap), 5.2e-9f, 0.1e-9f);
    for (int a = 1; a <= 8; ++a)
        for (int b = a + 1; b <= 8; ++b) EXPECT_TRUE(pairCell(1, a, b, 0).holdsValue()) << a << "-" << b;
    EXPECT_TRUE(jobdb::LiveSequence.isUnsaved());

    // The list shows them: -48 in the VDC column of 4-5, the skipped cells in bold grey.
    const DmmResultsModel::CellLook vdc = screen->resultsModel().look(DmmList::Pairs, orderedRow(4, 5), 0, 80);
    EXPECT_EQ(vdc.text, "-48");
    EXPECT_GT(vdc.bar, 0);
    EXPECT_EQ(screen->resultsModel().look(DmmList::Pairs, orderedRow(4, 5), 2, 80).style,
              DmmCellMath::TextStyle::BoldGrey);
    savePng("seq_dmm_after.png");
}

TEST_F(SeqDmmScreenTest, ResistanceOnUnmeasuredVoltagesIsAskedOnceAndARefusalSkipsIt) {
    Choices{0, 0, 2, 0, 0, 0}.storeIn(jobdb::LiveSequence);
    std::vector<std::string> questions;
    runner.push([&](plat::Dialog& d) {
        questions.push_back(d.itemText(DlgMessage::kTextId));
        return plat::IDCANCEL;
    });
    click(DlgSeqDMM::kStartStopId);
    ASSERT_TRUE(waitIdle());
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], DlgSeqDMM::kUnmeasuredVoltageQuestion);
    EXPECT_EQ(pairCell(1, 4, 5, 2).state, dmm::kMarker);
    EXPECT_EQ(pairCell(1, 1, 2, 2).state, dmm::kMarker);
}

TEST_F(SeqDmmScreenTest, StopMidRunEndsIdleWithPartOfTheStage) {
    click(DlgSeqDMM::kAll);
    click(DlgSeqDMM::kStartStopId);
    ASSERT_TRUE(guitest::pumpUntil([&] { return pairCell(1, 1, 2, 0).holdsValue(); }, 60000));
    click(DlgSeqDMM::kStartStopId);
    EXPECT_FALSE(running());
    ASSERT_TRUE(waitIdle(10000));
    EXPECT_FALSE(pairCell(1, 1, 2, 3).holdsValue()) << "capacitance comes last and was never reached";
    std::uint8_t mode = 0, level = 0;
    Device::instance().modeSelect.getMode(mode, level);
    EXPECT_EQ(mode & SeqDmmPass::kDmmInputPath, 0) << "the front end is back to the screen's parked state";
}
