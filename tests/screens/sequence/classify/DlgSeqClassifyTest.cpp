/*
 * Drives the sequence classify screen on a simulated line. A full pass in stage zero fills the
 * classify block of stage 2 of the live sequence. That block is saved into a job database, checked
 * with SQL, loaded back as the reference and shown in the compare view. A second test covers the
 * option boxes, a sensitivity key and which stage a clear empties. The fixture resets the live and
 * reference sequences and the job database around each test, reads block cells by wire pair, and
 * sets a box's check before sending its click command.
 */
#include "tests/screens/manual/classify/SimScreenFixture.h"
#include "tests/screens/support/SqliteTool.h"

#include "screens/manual/classify/BalanceExponent.h"
#include "screens/sequence/classify/DlgSeqClassify.h"

#include "core/model/ActiveTestKind.h"
#include "jobdb/CreateSequenceOp.h"
#include "jobdb/JobDatabase.h"
#include "jobdb/JobTree.h"
#include "jobdb/LoadSequenceOp.h"
#include "jobdb/SaveSequenceOp.h"
#include "jobdb/SequenceGlobals.h"
#include "jobdb/TargetMappingModel.h"
#include "passes/dmm/DmmCellMath.h"
#include "passes/dmm/DmmResultCell.h"
#include "platform/gui/CheckBox.h"
#include "platform/gui/RadioButton.h"
#include "ui/DlgBase.h"

using Kind = BalanceScale::Look::Kind;

using screentest::sqliteTool;
using Row = SeqClassifyPass::Row;
using ClassifyIds = ClassifyTemplates;

class DlgSeqClassifyTest : public simscreen_test::SimScreenTest<DlgSeqClassify> {
protected:
    static constexpr int kBar = 300;
    // The live sequence is cleared and its identity reset before the base setup builds the screen,
    // so the screen starts on an empty block.
    void SetUp() override {
        jobdb::LiveSequence.clear(0);
        jobdb::LiveSequence.resetIdentity();
        simscreen_test::SimScreenTest<DlgSeqClassify>::SetUp();
    }
    // Closes the job database and resets both sequences. It also puts the balance exponent back to
    // 9, undoing the 4 that the key in OptionsKeysAndTheStageRule sets.
    void TearDown() override {
        jobdb::JobDatabase::instance().close();
        jobdb::LiveSequence.resetIdentity();
        jobdb::ReferenceSequence.resetData();
        simscreen_test::SimScreenTest<DlgSeqClassify>::TearDown();
        jobdb::LiveSequence.clear(0);
        balanceExponentValue().set(9, 0);
    }
    // kBar is the bar width handed to lookOf, so a bar length of 300 means a full bar.
    BalanceScale::Look look(int a, int b) { return screen->list().lookOf(rowOf(a, b), kBar); }
    // Converts the wire pair to the natural pair index that the block stores cells by. For
    // example, wires 1 and 2 give index 0: the reference check below reads index 0 and finds the
    // 1-2 value 120.
    static jobdb::ResultCell cellOf(int a, int b, Row row) {
        int natural = -1;
        WireMap::wiresToNaturalPair(static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b), &natural);
        jobdb::ResultCell c;
        SeqClassifyPass::blockOf(jobdb::LiveSequence)->getCell(natural, row, &c.value, &c.range, &c.state);
        return c;
    }
    // The check state is set before the click command is sent, so the screen sees the new state
    // when it handles the click. Any other kind of control only gets the command.
    void click(int id, bool check) {
        if (auto* box = dynamic_cast<plat::CheckBox*>(screen->item(id))) box->setCheck(check);
        if (auto* radio = dynamic_cast<plat::RadioButton*>(screen->item(id))) radio->setCheck(check);
        command(id, plat::BN_CLICKED);
    }
    // An id that is neither a check box nor a radio button reads as unchecked.
    bool checked(int id) {
        if (auto* box = dynamic_cast<plat::CheckBox*>(screen->item(id))) return box->getCheck();
        auto* radio = dynamic_cast<plat::RadioButton*>(screen->item(id));
        return radio && radio->getCheck();
    }
};

TEST_F(DlgSeqClassifyTest, AFullPassInStageZeroFillsStageTwo) {
    EXPECT_EQ(screen->itemText(DlgBase::kTitleId), "Pair Classification");
    EXPECT_EQ(ActiveTestKind.get(), DlgSeqClassify::kTestKind);
    // A job with the sequence the pass will fill (a new sequence starts empty).
    std::filesystem::create_directories(root / "CF");
    ASSERT_EQ(jobdb::JobDatabase::instance().create("\\CF\\classify.VRN", 0), 1);
    jobdb::TargetMappingModel mapping(jobdb::JobTree::instance().root(),
                                      jobdb::JobDatabase::instance().getHandle());
    LocationNode* floor = mapping.addLocation(jobdb::JobTree::instance().root(), "Floor");
    JobTreeNode* desk = mapping.addTarget(floor, "Desk", false, 0xFF);
    ASSERT_TRUE(floor && desk);
    std::int64_t id = 0;
    ASSERT_EQ(jobdb::CreateSequenceOp("Survey", desk->getRowId(), id, jobdb::LiveSequence)
                  .run(jobdb::JobDatabase::instance().getHandle(), 1),
              1);
    lineWith(simscreen_test::kClassifyLine);
    click(ClassifyIds::kClassifyPairsId, true);
    EXPECT_EQ(screen->testOptions(), 0xC0);
    clickStart();
    ASSERT_TRUE(running());
    // Allows up to four minutes for the whole pass on the simulated line.
    ASSERT_TRUE(waitIdle(240000));
    // Balance: the line model's values; the best pair's full bar; the silent pair marked.
    EXPECT_EQ(cellOf(1, 2, Row::BalanceRow), (jobdb::ResultCell{120, 0, 0}));
    EXPECT_EQ(cellOf(3, 6, Row::BalanceRow).value, 240);
    EXPECT_NEAR(cellOf(4, 5, Row::BalanceRow).value, 150, 2);
    EXPECT_NEAR(cellOf(7, 8, Row::BalanceRow).value, 300, 4);
    // balanceFloor equals the 1-2 pair's 120, the smallest of the balance values checked here.
    EXPECT_EQ(screen->balanceFloor(), 120);
    EXPECT_EQ(look(1, 2).barLength, kBar);
    EXPECT_TRUE(look(1, 8).noAnswer);
    // The DMM rows, and resistance only on the quiet pairs.
    EXPECT_NEAR(
        DmmCellMath::side(DmmResultCell::fromResultCell(cellOf(4, 5, Row::DcRow), DmmFunction::Vdc)).value,
        -48.0, 0.5);
    EXPECT_EQ(cellOf(4, 5, Row::ResRow).state, jobdb::ResultsLayout::kSkippedState);
    EXPECT_EQ(cellOf(3, 5, Row::ResRow).state, jobdb::ResultsLayout::kSkippedState) << "DC 0.05 V, AC 0.2 V";
    EXPECT_TRUE(cellOf(6, 7, Row::ResRow).holdsValue());
    EXPECT_NE(cellOf(6, 7, Row::ResRow).state, jobdb::ResultsLayout::kSkippedState);
    // The balance pass went through: the Connections panel was asked for.
    guitest::pumpFor(20);
    const auto shown = main.shownSoFar();
    EXPECT_NE(std::find(shown.begin(), shown.end(), DlgSeqClassify::kConnectionsPanel), shown.end());
    EXPECT_EQ(sim.analog().state(36)[0], 0x02 & 0xC7) << "the front end is put back";
    savePng("seq_classify_pass.png");

    // Saved with the sequence into the job: one row a pair of the classify block of stage 2.
    ASSERT_EQ(jobdb::SaveSequenceOp(id, 0, 0, jobdb::LiveSequence)
                  .run(jobdb::JobDatabase::instance().getHandle(), 1),
              1);
    const std::filesystem::path file = root / "CF" / "classify.VRN";
    // There are 28 rows, one for each pair of the 8 wires (8 times 7 halved).
    EXPECT_EQ(sqliteTool(file, "SELECT COUNT(*) FROM T_CLASSIFY_SEQUENCE_DATA;"), "28\n")
        << "one row a pair, its cells in columns";
    EXPECT_EQ(
        sqliteTool(
            file, "SELECT COUNT(*) FROM T_CLASSIFY_SEQUENCE_DATA WHERE VALUE_IFOM = 400 AND FLAGS_IFOM = 0;"),
        "23\n")
        << "the pairs the line gives 400 ohms";
    EXPECT_EQ(sqliteTool(file, "SELECT COUNT(*) FROM T_CLASSIFY_SEQUENCE_DATA WHERE FLAGS_IFOM = 8;"), "1\n")
        << "the pair that never answered";
    // Recalled as the reference and shown in the compare view: the same bars.
    ASSERT_EQ(jobdb::LoadSequenceOp(id, jobdb::ReferenceSequence)
                  .run(jobdb::JobDatabase::instance().getHandle(), 1),
              1);
    jobdb::ResultCell recalled;
    SeqClassifyPass::blockOf(jobdb::ReferenceSequence)
        ->getCell(0, Row::BalanceRow, &recalled.value, &recalled.range, &recalled.state);
    EXPECT_EQ(recalled, (jobdb::ResultCell{120, 0, 0}));
    // Live stage 2 is cleared so that the bars seen in the compare view can only come from the
    // reference block.
    jobdb::LiveSequence.stageAt(2).clear(1);
    ShellSettings::instance().seqCompareSource.set(0, 0);
    ShellSettings::instance().seqCompareMode.set(1, 1);
    guitest::pumpFor(20);
    EXPECT_EQ(screen->balanceFloor(), 120) << "the reference's block is shown";
    EXPECT_TRUE(look(1, 8).noAnswer);
    ShellSettings::instance().seqCompareMode.set(0, 1);
    // 65535 is the floor the screen reports for a block with no values.
    EXPECT_EQ(screen->balanceFloor(), 65535) << "the live stage was cleared";

    // The scalar style writes the values.
    ShellSettings::instance().seqCompareMode.set(1, 1);
    // Display mode 0 is the one that writes numbers; mode 2 is set back afterwards, together with
    // compare mode 0.
    displayModeValue().set(0, 1);
    guitest::pumpFor(20);
    EXPECT_EQ(look(3, 6).text, "240");
    savePng("seq_classify_values.png");
    displayModeValue().set(2, 1);
    ShellSettings::instance().seqCompareMode.set(0, 1);
}

TEST_F(DlgSeqClassifyTest, OptionsKeysAndTheStageRule) {
    // Neither test: Start refuses.
    click(ClassifyIds::kLineBalanceId, false);
    EXPECT_EQ(screen->testOptions(), 0x00);
    EXPECT_FALSE(screen->startEnabled());
    EXPECT_EQ(screen->start(), 0);
    EXPECT_FALSE(running());
    // "All pairs" then "Balanced pairs" check "Classify pairs"; the choice survives leaving the screen.
    click(ClassifyIds::kAllPairsId, true);
    EXPECT_EQ(screen->testOptions(), 0x70);
    click(ClassifyIds::kBalancedPairsId, true);
    EXPECT_EQ(screen->testOptions(), 0x60);
    screen->hide();
    screen->show();
    screen->reset();
    EXPECT_TRUE(checked(ClassifyIds::kBalancedPairsId));
    EXPECT_FALSE(checked(ClassifyIds::kAllPairsId));
    EXPECT_TRUE(checked(ClassifyIds::kClassifyPairsId));
    EXPECT_FALSE(checked(ClassifyIds::kLineBalanceId));
    // Key code 5 sets the balance sensitivity to 4.
    EXPECT_TRUE(screen->consumesKey(5, 1));
    EXPECT_EQ(balanceExponentValue().get(), 4);
    // Only stage 2 is cleared by a start.
    auto* block = SeqClassifyPass::blockOf(jobdb::LiveSequence);
    // Index 0 is the 1-2 pair; its value 77 shows whether a clear touched the block.
    block->setCell(0, Row::BalanceRow, 77, 0, 0, 0);
    ShellSettings::instance().currentStage.set(0, 1);
    // In stage 0 the call leaves the 77 in place; only after switching to stage 2 does the same
    // call empty the cell.
    screen->clearStageResults();
    EXPECT_EQ(cellOf(1, 2, Row::BalanceRow).value, 77);
    ShellSettings::instance().currentStage.set(2, 1);
    screen->clearStageResults();
    EXPECT_FALSE(cellOf(1, 2, Row::BalanceRow).holdsValue());
    ShellSettings::instance().currentStage.set(0, 0);
}
