#include "tests/platform/gui/ScreenTaps.h"
#include "tests/screens/manual/rflevel/RfLevelScreenFixture.h"
#include "tests/support/SilentBoard.h"

#include "core/model/ActiveTestKind.h"
#include "platform/gui/ReportList.h"
#include "screens/jobdb/DlgRetrieveData.h"
#include "screens/manual/rflevel/DlgManualRFAntennaLevel.h"
#include "screens/manual/rflevel/DlgManualRFLevel.h"
#include "ui/DlgBase.h"
#include "ui/DlgMessageOK.h"
#include "ui/ShellValues.h"

#include <string>
#include <utility>
#include <vector>

using Results = jobdb::ManualResults;

namespace {

class DlgManualRFLevelTest : public rflevelscreen_test::RfLevelScreenTest<DlgManualRFLevel> {};

class DlgManualRFAntennaLevelTest : public rflevelscreen_test::RfLevelScreenTest<DlgManualRFAntennaLevel> {};

// A board's answering state of the test's own, silenced as the link would find it.
struct CountedAnswering : BoardAnswering {
    void silence() { testsupport::silence(*this); }
};

TEST_F(DlgManualRFLevelTest, AllPairsFillsTheListAndTheGraphFollowsTheStream) {
    EXPECT_EQ(screen->itemText(DlgBase::kTitleId), "RF Level");
    EXPECT_EQ(ActiveTestKind.get(), DlgManualRFLevel::kTestKind);
    EXPECT_EQ(screen->timeCombo().getCount(), 6);
    EXPECT_EQ(screen->timeCombo().getItemText(5), "5 minutes");
    lineWith("carrier freq=7000 level=-30 pair=1-2\ncarrier freq=27125 level=-40 pair=3-6\n");
    ShellSettings::instance().pairsMode.set(0, 1);
    clickStart();
    EXPECT_TRUE(running());
    EXPECT_TRUE(screen->hasTimer(DlgManualRfBase::kBarTimer));
    EXPECT_TRUE(screen->hasTimer(DlgManualRfBase::kGraphTimer));
    ASSERT_TRUE(waitIdle());
    EXPECT_FALSE(screen->hasTimer(DlgManualRfBase::kBarTimer)) << "the timers run only with the run";
    // Every pair of the eight wires has its reading; the carriers' pairs read their level.
    for (int row = 0; row < 28; ++row)
        EXPECT_TRUE(screen->rowValue(row).has_value()) << row;
    EXPECT_GE(*screen->rowValue(rowOf(1, 2)), 85);
    EXPECT_LE(*screen->rowValue(rowOf(1, 2)), 115);
    EXPECT_GE(*screen->rowValue(rowOf(3, 6)), 65);
    EXPECT_LE(*screen->rowValue(rowOf(7, 8)), 15);
    EXPECT_GT(Device::instance().rfLevelHistory.count(), 100u) << "the history recorded the stream";
    EXPECT_EQ(Device::instance().rfLevelConfig.get().flags, RfLevelStep::kLineIdle) << "idle at the end";
    savePng("rf_level.png");

    // The percentage view; a reference of 100 on 1-2 and the | A - B | difference.
    ShellSettings::instance().compareMode.set(0, 1);
    displayModeValue().set(1, 1);
    guitest::pumpFor(20);
    EXPECT_EQ(screen->listDisplay(), 1);
    screen->copyLiveToReference();
    Results::global().write(Results::Reference, [](Results::Parts& p) { p.rfLevel[0] = {1, 100}; });
    Results::global().write(Results::Live, [](Results::Parts& p) { p.rfLevel[0] = {1, 40}; });
    ShellSettings::instance().compareDifference.set(2, 1);
    ShellSettings::instance().compareMode.set(2, 1);
    guitest::pumpFor(20);
    int row0 = 0;
    Device::instance().wireMap.naturalToOrderedPair(0, &row0);
    EXPECT_EQ(screen->rowValue(row0), 60);
    EXPECT_EQ(screen->itemText(DlgBase::kTitleId), "RF Level - |A-B|");
    savePng("rf_level_difference.png");
}

// The SMC board silent: the speaker's silencing at Start goes from the screen's request queue, so the
// Start tap through the window is taken at once, and the Stop tap too, while the board is still tried.
TEST_F(DlgManualRFLevelTest, WithTheSmcSilentStartAndStopAreTakenAtOnce) {
    Device& d = Device::instance();
    ASSERT_EQ(d.volume.set(20, 5, nullptr), 1);
    ASSERT_EQ(d.senseInputs.value(SenseInputs::kHeadphone), 0) << "no headphones: the speaker is silenced";
    QWidget& startStop = *screen->item(DlgManualRFLevel::kStartStopId)->widget();
    // Read the moment the screen's handler returns: the speaker's end has not come back yet, the tap did
    // not wait for the board's tries.
    const auto tap = [&] {
        return guitest::tapAndRead(startStop, guitest::centreOf(startStop), [&] {
            return std::pair{running(), screen->boardRequests().busy()};
        });
    };
    sim.smc().setSilent(true);
    const auto start = tap();
    ASSERT_TRUE(start) << "the tap reached Start";
    EXPECT_TRUE(start->first);
    EXPECT_TRUE(start->second) << "the speaker's silencing is on its way";
    const auto stop = tap();
    ASSERT_TRUE(stop) << "the tap reached Stop";
    EXPECT_FALSE(stop->first) << "the Stop is taken while the board is still tried";
    EXPECT_TRUE(stop->second);
    ASSERT_TRUE(guitest::pumpUntil([&] { return !screen->boardRequests().busy(); }, 60000));
    sim.smc().setSilent(false);
    ASSERT_TRUE(waitIdle());
}

TEST_F(DlgManualRFLevelTest, ChoosingTheTimeWindowRedrawsTheGraph) {
    screen->timeCombo().setCurSel(4);
    command(DlgManualRfBase::kTime, plat::CBN_SELCHANGE);
    EXPECT_EQ(screen->graph().windowSeconds(), 240);
    screen->timeCombo().setCurSel(5);
    command(DlgManualRfBase::kTime, plat::CBN_SELCHANGE);
    EXPECT_EQ(screen->graph().windowSeconds(), 300);
}

TEST_F(DlgManualRFLevelTest, BalancedWithoutBalancedPairsDoesNothingAndNoPairAsks) {
    ShellSettings::instance().pairsMode.set(1, 1);
    ASSERT_EQ(Device::instance().balancedPairs.count(), 0);
    clickStart();
    EXPECT_FALSE(running());
    EXPECT_TRUE(runner.templatesSeen().empty());

    ShellSettings::instance().pairsMode.set(2, 1);
    Device::instance().wirePairs.setPair(0, 0, 1);
    runner.pushResult(2); // No
    clickStart();
    EXPECT_FALSE(running());
    ASSERT_EQ(runner.templatesSeen().size(), 1u);

    // Yes: the board refuses the pair, and the run ends with a message instead of retrying until Stop.
    runner.pushResult(1); // Yes
    runner.pushResult(1);
    clickStart();
    ASSERT_TRUE(waitIdle(15000));
    EXPECT_TRUE(guitest::pumpUntil([this] { return runner.templatesSeen().size() == 3; }, 5000));
}

TEST_F(DlgManualRFLevelTest, SaveAndRecallThroughTheJob) {
    clickStart();
    ASSERT_TRUE(waitIdle());
    const int row = rowOf(4, 5);
    const std::optional<int> measured = screen->rowValue(row);
    ASSERT_TRUE(measured.has_value());
    openJob("rf.VRN");
    saveData("Closet");
    EXPECT_EQ(
        rflevelscreen_test::sqliteTool(root / "CF" / "rf.VRN",
                                       "SELECT m.NAME, d.PRI, d.SEC, d.VALUE FROM T_RF_LEVEL_MANUAL m "
                                       "JOIN T_RF_LEVEL_MANUAL_DATA d ON d.RIID=m.ROWID WHERE d.FLAGS<>0;"),
        "Closet|4|5|" + std::to_string(*measured) + "\n");
    screen->clearLive();
    EXPECT_FALSE(screen->rowValue(row).has_value());
    recallData();
    EXPECT_EQ(screen->rowValue(row), measured);
}

TEST_F(DlgManualRFAntennaLevelTest, AntennaRunDrawsTheStream) {
    EXPECT_EQ(screen->itemText(DlgBase::kTitleId), "Antenna RF Level");
    EXPECT_FALSE(screen->pairsStrip().exists());
    ShellSettings::instance().continuousMode.set(1, 1);
    clickStart();
    ASSERT_TRUE(running());
    // Continuous: samples go on; the history fills at the stream's pace.
    ASSERT_TRUE(guitest::pumpUntil([] { return Device::instance().rfLevelHistory.count() >= 40; }, 20000));
    EXPECT_TRUE(running());
    EXPECT_EQ(Device::instance().rfLevelHistory.getLastReport().flags & 0x20, 0x20);
    savePng("rf_antenna.png");
    clickStart(); // Stop
    ASSERT_TRUE(waitIdle());
    // The body closes the stream after the stop, which does not wait for it.
    EXPECT_TRUE(guitest::pumpUntil(
        [] { return Device::instance().rfLevelConfig.get().flags == RfLevelStep::kAntennaIdle; }, 10000));
}

TEST_F(DlgManualRFAntennaLevelTest, ARefusedStartSaysWhatIsWrongWithPair45Selected) {
    // The run ends with a message; with 4-5 selected it names the board or the line, not the pair.
    std::vector<std::string> told;
    const auto record = [&] {
        runner.push([&](plat::Dialog& d) {
            if (auto* box = dynamic_cast<DlgMessageOK*>(&d)) told.push_back(box->text());
            return 1;
        });
    };
    record();
    sim.analog().setSilent(true);
    // Known silent, as after a few unanswered requests a second after its last word.
    BoardAnswering& link = Device::instance().analogPbxLink().answering(AnalogPbxComm::kAnalogBoard);
    testsupport::silence(link);
    ASSERT_FALSE(link.answering());
    clickStart();
    ASSERT_TRUE(waitIdle(30000));
    ASSERT_TRUE(guitest::pumpUntil([&] { return !told.empty(); }, 10000));
    sim.analog().setSilent(false);
    EXPECT_EQ(told.back(), BoardNotice::kSilentNotice);

    // Which text a refusal takes, by the pair and the board's state.
    CountedAnswering analog;
    EXPECT_EQ(std::string(DlgManualRfBase::refusalText(0, analog)), "No pair selected.");
    EXPECT_EQ(std::string(DlgManualRfBase::refusalText(0x0405, analog)), DlgManualRfBase::kNotConfirmedText);
    for (std::uint32_t i = 0; i < 2 * BoardAnswering::kWindowFrames; ++i)
        analog.lost();
    EXPECT_EQ(std::string(DlgManualRfBase::refusalText(0x0405, analog)), BoardNotice::kLosingNotice);
    analog.silence();
    EXPECT_EQ(std::string(DlgManualRfBase::refusalText(0x0405, analog)), BoardNotice::kSilentNotice);
}

} // namespace
