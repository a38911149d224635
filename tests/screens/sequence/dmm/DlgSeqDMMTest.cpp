// The sequence DMM screen over the in-process simulator: the presets and the summary, the refusal without
// a test type, a whole run over the 28 pairs into the current stage with the voltage check, the
// question before resistance reaches pairs whose voltage was never measured, and Stop mid-run.

#include "tests/screens/support/SeqScreenOnSimulator.h"

#include "core/boards/analog/AnalogSettings.h"
#include "core/codecs/DmmCodes.h"
#include "core/codecs/DmmFormat.h"
#include "passes/dmm/DmmResultCell.h"
#include "screens/sequence/dmm/DlgSeqDMM.h"
#include "ui/DlgMessage.h"
#include "ui/ShellValues.h"

#include <string>
#include <vector>

namespace {

using F = DmmFunction;
using Choices = SeqDmmPass::Choices;

class SeqDmmScreenTest : public screentest::SeqScreenOnSimulator<DlgSeqDMM> {
protected:
    void prepare(Device& d) override {
        d.dmm.setDirectPair(0);
        CapacitanceByDmm.set(1, 0);
        ASSERT_EQ(d.volume.set(20, 5, nullptr), 1);
        ASSERT_EQ(d.modeSelect.setMode(0x02, 7, 5, nullptr), 1);
        d.balancedPairs.loadTestTypes(); // no file: the defaults
        DmmPass::setWaitDivisor(30);
        ShellSettings& s = ShellSettings::instance();
        sequenceSettings(1);
        s.pairsMode.set(0, 0);
        s.debugOutput.set(0, 0);
        displayModeValue().set(2, 0);
    }
    void restore() override { DmmPass::setWaitDivisor(1); }
    bool idle() override { return !running() && !screen->bodyRunning(); }
    bool waitIdle(int ms = 120000) { return SeqScreenOnSimulator::waitIdle(ms); }

    static jobdb::ResultCell pairCell(int stage, int a, int b, int row) {
        int natural = 0;
        WireMap::wiresToNaturalPair(static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b), &natural);
        jobdb::ResultCell c;
        jobdb::LiveSequence.stageAt(stage).getDmm()->getPairCell(natural, row, &c.value, &c.range, &c.state);
        return c;
    }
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
    EXPECT_EQ(screen->summaryText(),
              "- All Pairs\n- All Pairs\n- All Pairs\n- All Pairs\n- All Wires\n- All Wires\n");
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
    EXPECT_TRUE(guitest::pumpUntil(
        [&] {
            return screen->statusText().find("Sequence Test Running: Telephone Off-hook") !=
                   std::string::npos;
        },
        20000))
        << screen->statusText();
    ASSERT_TRUE(guitest::pumpUntil([&] { return pairCell(1, 4, 5, 0).holdsValue(); }, 60000));
    savePng("seq_dmm_running.png");
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(screen->startStopButton().windowText(), "Start");

    // The line model's values in stage 1 (Off-hook), nothing in the other stages.
    const auto value = [](const jobdb::ResultCell& c, F f) {
        return dmmToValue(DmmResultCell::fromResultCell(c, f));
    };
    EXPECT_FLOAT_EQ(value(pairCell(1, 4, 5, 0), F::Vdc), -48.0f);
    EXPECT_FLOAT_EQ(value(pairCell(1, 2, 4, 0), F::Vdc), 5.0f);
    EXPECT_FALSE(pairCell(0, 4, 5, 0).holdsValue());
    for (auto [a, b] : {std::pair{4, 5}, std::pair{2, 4}})
        for (int row : {2, 3})
            EXPECT_EQ(pairCell(1, a, b, row).state, dmm::kMarker) << a << "-" << b;
    EXPECT_NEAR(value(pairCell(1, 6, 7, 2), F::Res), 2e5f, 2e3f);
    EXPECT_NEAR(value(pairCell(1, 1, 2, 3), F::Cap), 5.2e-9f, 0.1e-9f);
    for (int a = 1; a <= 8; ++a)
        for (int b = a + 1; b <= 8; ++b)
            EXPECT_TRUE(pairCell(1, a, b, 0).holdsValue()) << a << "-" << b;
    EXPECT_TRUE(jobdb::LiveSequence.isUnsaved());

    // The list shows them: -48 in the VDC column of 4-5, the skipped cells in bold grey.
    const DmmResultsModel::CellLook vdc = screen->resultsModel().look(DmmList::Pairs, rowOf(4, 5), 0, 80);
    EXPECT_EQ(vdc.text, "-48");
    EXPECT_GT(vdc.bar, 0);
    EXPECT_EQ(screen->resultsModel().look(DmmList::Pairs, rowOf(4, 5), 2, 80).style,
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
