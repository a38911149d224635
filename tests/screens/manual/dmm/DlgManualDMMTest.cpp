// The manual DMM screen on the simulator's default line: a run on 4-5 and what it shows, Stop, the
// start refusals, the pair modes and the shield and earth view, the live and reference commands, and
// runs saved to, recalled from and deleted in a job.

#include "tests/platform/gui/ScreenTaps.h"
#include "tests/screens/manual/dmm/DmmScreenFixture.h"
#include "tests/screens/support/SentFrames.h"
#include "tests/screens/support/SqliteTool.h"
#include "tests/support/SilentBoard.h"
#include "ui/DevicePairModel.h"

#include "core/boards/analog/AnalogModeSelect.h"
#include "core/codecs/DmmCodes.h"
#include "core/codecs/DmmFormat.h"
#include "core/comm/BoardNotice.h"
#include "core/model/ActiveTestKind.h"
#include "platform/gui/ReportList.h"
#include "screens/jobdb/DlgRetrieveData.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

using namespace dmmscreen_test;

namespace {

constexpr int kVdc = Results::Vdc;

std::int64_t queryInt(const std::string& sql) {
    sqlite3* db = jobdb::JobDatabase::instance().getHandle();
    sqlite3_stmt* s = nullptr;
    std::int64_t value = -1;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
        value = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
    return value;
}

using screentest::sqliteTool;

bool hasValue(const Cell& c) {
    return c.status != Results::kDmmNoValue;
}

} // namespace

TEST_F(DmmScreenTest, StartOnFourFiveShowsMinus48ThenTheRunEndsIdle) {
    EXPECT_EQ(screen->statusText(), "Manual Test: Ready");
    EXPECT_EQ(screen->itemText(DlgBase::kTitleId), "DMM");
    EXPECT_EQ(ActiveTestKind.get(), 6);
    clickStart();
    EXPECT_TRUE(running());
    EXPECT_TRUE(guitest::pumpUntil([&] { return screen->statusText() == "Manual Test: Running"; }, 20000))
        << screen->statusText();
    EXPECT_EQ(screen->startStopButton().windowText(), "Stop");
    ASSERT_TRUE(waitIdle()) << "a single pass without Continuous ends by itself";
    EXPECT_EQ(screen->statusText(), "Manual Test: Idle");
    EXPECT_EQ(screen->startStopButton().windowText(), "Start");

    const Cell cell = pairCell(Results::Live, 4, 5, kVdc);
    ASSERT_TRUE(hasValue(cell));
    EXPECT_EQ(cell.range, 3);
    const auto look = screen->cellLook(DmmList::Pairs, rowOf(4, 5), 0, 80);
    EXPECT_EQ(look.text, "-48");
    EXPECT_FALSE(look.bold);
    EXPECT_EQ(look.textColour, plat::rgb(0, 0, 0));
    // Chart display: the bar of the only value fills the cell, grey for a negative value.
    EXPECT_EQ(look.bar, 80);
    EXPECT_EQ(look.barColour, plat::rgb(176, 176, 176));
    EXPECT_FLOAT_EQ(screen->resultsModel().columnScale(DmmList::Pairs, 0), 48.0f);
    EXPECT_NE(screen->readingDisplay().fieldText().find("48"), std::string::npos)
        << screen->readingDisplay().fieldText();
    // Other pairs and functions stay empty.
    EXPECT_FALSE(hasValue(pairCell(Results::Live, 1, 2, kVdc)));
    EXPECT_EQ(screen->cellLook(DmmList::Pairs, rowOf(1, 2), 0, 80).text, "");
    savePng("dmm_idle.png");
}

TEST_F(DmmScreenTest, AWireTappedBesideTheCurrentListIsMeasuredAlone) {
    DevicePairModel device; // the program's own model: the tap reaches the simulated board
    PairSelectionModel::install(&device);
    EXPECT_TRUE(screen->wireStrip().isVisible());
    screen->wireStrip().onLButtonDown({8, 2 * 18 + 9}); // the third row: wire 3 in the default order
    ASSERT_TRUE(guitest::pumpUntil([&] { return !screen->boardRequests().busy(); }, 60000))
        << "the pick goes along the line of board work";
    std::uint8_t p = 0, q = 0;
    Device::instance().wirePairs.getPair(p, q);
    EXPECT_EQ(std::make_pair(int{p}, int{q}), std::make_pair(3, 3));
    chooseTest(2); // DC current: the wire's own row
    clickStart();
    ASSERT_TRUE(waitIdle());
    const bool measured = Results::global().read(Results::Live, [](const Results::Parts& parts) {
        return parts.dmm.wires[2][Results::Idc].status != Results::kDmmNoValue;
    });
    EXPECT_TRUE(measured);
    toggleView();
    EXPECT_FALSE(screen->wireStrip().isVisible()) << "the shield and earth view has no current list";
    toggleView();
    // The view's pair pick talks to this test's model: it is done before the model goes.
    ASSERT_TRUE(guitest::pumpUntil([&] { return !screen->boardRequests().busy(); }, 60000));
    PairSelectionModel::install(&pairs);
}

TEST_F(DmmScreenTest, ContinuousRunsUntilStopAndTheMuteSuffixFollows) {
    ShellSettings::instance().continuousMode.set(1, 0);
    clickStart();
    ASSERT_TRUE(guitest::pumpUntil([] { return hasValue(pairCell(Results::Live, 4, 5, kVdc)); }, 20000));
    EXPECT_TRUE(running());
    savePng("dmm_running.png");
    const std::uint8_t muted = 0;
    Device::instance().volume.parse(Volume::kQueryCommand, 1, &muted);
    ASSERT_TRUE(
        guitest::pumpUntil([&] { return screen->statusText() == "Manual Test: Running - MUTE"; }, 3000));
    clickStart();
    EXPECT_FALSE(running());
    EXPECT_EQ(screen->statusText(), "Manual Test: Idle - MUTE");
    const std::uint8_t level = 20;
    Device::instance().volume.parse(Volume::kQueryCommand, 1, &level);
    ASSERT_TRUE(guitest::pumpUntil([&] { return screen->statusText() == "Manual Test: Idle"; }, 3000));
    // Key 22 starts and stops as the button does.
    EXPECT_TRUE(screen->consumesKey(DlgManual::kStartKey, 0));
    EXPECT_TRUE(running());
    EXPECT_TRUE(screen->consumesKey(DlgManual::kStartKey, 0));
    EXPECT_FALSE(running());
}

TEST_F(DmmScreenTest, ASilentBoardIsSaidAndItsLastReadingGoesUntilItAnswersAgain) {
    ShellSettings::instance().continuousMode.set(1, 0);
    clickStart();
    ASSERT_TRUE(guitest::pumpUntil([&] { return !screen->readingDisplay().fieldText().empty(); }, 20000));
    sim.analog().setSilent(true);
    ASSERT_TRUE(
        guitest::pumpUntil([&] { return screen->messageLine(0) == DlgManualDMM::kSilentLine1; }, 30000));
    EXPECT_EQ(screen->messageLine(1), DlgManualDMM::kSilentLine2);
    EXPECT_EQ(screen->readingDisplay().fieldText(), "") << "no stale reading while the board is silent";
    EXPECT_TRUE(running());
    savePng("dmm_silent_board.png");
    sim.analog().setSilent(false);
    ASSERT_TRUE(guitest::pumpUntil([&] { return !screen->readingDisplay().fieldText().empty(); }, 30000));
    EXPECT_EQ(screen->messageLine(0), "");
    clickStart();
    EXPECT_FALSE(running());
}

// The analog board silent: the view toggle's line-bias write and a calibration's start and halt go
// from the screen's request queue, so a tap through the window is taken at once, and the next one too, while
// the board is still tried.
TEST_F(DmmScreenTest, WithTheAnalogBoardSilentTheToggleAndTheCalibrationsStartAndStopAreTakenAtOnce) {
    QWidget& toggle = *screen->item(DlgManualDMM::kViewToggle)->widget();
    QWidget& startStop = *screen->item(DlgManualDMM::kStartStopId)->widget();
    // Each tap's request's end has not come back yet: the tap did not wait for the board's tries. (The
    // toggle's work runs from a message its tap posts: it is read once the tap's events have run.)
    const auto tapToggle = [&] {
        guitest::tapAt(guitest::centreOf(toggle));
        return std::pair{screen->shieldEarthView(), screen->boardRequests().busy()};
    };
    sim.analog().setSilent(true);
    const auto first = tapToggle();
    EXPECT_TRUE(first.first);
    EXPECT_TRUE(first.second) << "the line bias's write is on its way";
    const auto second = tapToggle();
    EXPECT_FALSE(second.first) << "the next tap is taken while the board is still tried";
    EXPECT_TRUE(second.second);
    ASSERT_TRUE(guitest::pumpUntil([&] { return !screen->boardRequests().busy(); }, 60000));

    ShellSettings::instance().dmmCalibrationMode.set(1, 1);
    bool startTried = false;
    ASSERT_TRUE(guitest::pumpUntil([&] {
        startTried = screen->boardRequests().busy();
        return running();
    }));
    EXPECT_EQ(screen->messageLine(0), "Calibration started");
    EXPECT_TRUE(startTried) << "the start is still tried";
    const auto halt = guitest::tapAndRead(startStop, guitest::centreOf(startStop), [&] {
        return std::pair{running(), screen->boardRequests().busy()};
    });
    ASSERT_TRUE(halt) << "the tap reached Stop";
    EXPECT_FALSE(halt->first);
    EXPECT_EQ(screen->messageLine(0), "Calibration halted");
    EXPECT_TRUE(halt->second) << "the halt is still tried";
    const auto third = tapToggle();
    EXPECT_TRUE(third.first) << "the next tap is taken while the board is still tried";
    ASSERT_TRUE(guitest::pumpUntil([&] { return !screen->boardRequests().busy(); }, 60000));
    sim.analog().setSilent(false);
    ASSERT_TRUE(waitIdle());
}

TEST_F(DmmScreenTest, StartRefusalsWriteTheirTwoLinesAndStayIdle) {
    ShellSettings& s = ShellSettings::instance();
    struct Case {
        const char* name;
        std::function<void()> prepare;
        const char* first;
        const char* second;
    };
    const Case cases[] = {
        {"balanced pairs without any", [&] { s.pairsMode.set(1, 0); }, "Unable to Perform Pair Test",
         "Pair Option Selection Incorrect"},
        {"current test against the shield",
         [&] {
             toggleView();
             chooseTest(2);
         },
         "Unable to Perform Current Test ", "on Shield or Earth/Ground inputs."},
        {"shield choice none",
         [&] {
             toggleView(); // shield "All Available Wires": against the shield
             combo(DlgManualDMM::kShieldChoice).setCurSel(2);
         },
         "Unable to Perform Shield Test ", "Shield Wire Selection Set to NONE"},
        {"earth choice none",
         [&] {
             combo(DlgManualDMM::kShieldChoice).setCurSel(2);
             combo(DlgManualDMM::kEarthChoice).setCurSel(0);
             toggleView(); // against earth
             combo(DlgManualDMM::kEarthChoice).setCurSel(2);
         },
         "Unable to Perform Earth Test", "Earth Wire Selection Set to NONE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        screen->reset();
        chooseTest(0);
        s.pairsMode.set(2, 0);
        combo(DlgManualDMM::kShieldChoice).setCurSel(0);
        combo(DlgManualDMM::kEarthChoice).setCurSel(2);
        c.prepare();
        clickStart();
        EXPECT_FALSE(running());
        EXPECT_EQ(screen->messageLine(0), c.first);
        EXPECT_EQ(screen->messageLine(1), c.second);
    }
}

TEST_F(DmmScreenTest, BananaLeadsRefuseACurrentAndTheResistanceHintShows) {
    chooseTest(4);
    EXPECT_EQ(screen->messageLine(0), "Use High Impedance (42 M\u03A9)");
    EXPECT_EQ(screen->messageLine(1), "for phone instrument testing");
    EXPECT_EQ(combo(DlgManualDMM::kRange).getItemText(combo(DlgManualDMM::kRange).getCurSel()), "42 M\u03A9");
    chooseTest(6);
    EXPECT_FALSE(combo(DlgManualDMM::kRange).isEnabled()) << "no range for All";
    chooseTest(2);
    EXPECT_EQ(screen->messageLine(0), "");
    Device::instance().wirePairs.setPair(9, 10, 1);
    answerMessage();
    clickStart();
    EXPECT_FALSE(running());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Current measurements not available with Banana plugs.");
}

TEST_F(DmmScreenTest, WithoutTheShieldLeadsTheViewShowsTheNoticeAndStartShowsItAgain) {
    Device::instance().wirePairs.setPlusHW(0);
    toggleView();
    EXPECT_TRUE(screen->shieldEarthView());
    EXPECT_TRUE(screen->noticeShown());
    EXPECT_EQ(screen->item(DlgManualDMM::kNoticeOk)->windowText(), "CONTINUE");
    EXPECT_EQ(screen->item(DlgManualDMM::kNoticeOk)->windowRect().width(), 200);
    command(DlgManualDMM::kNoticeOk, plat::BN_CLICKED);
    EXPECT_FALSE(screen->noticeShown());
    EXPECT_TRUE(screen->item(DlgManualDMM::kShieldList)->isVisible());
    clickStart();
    EXPECT_FALSE(running());
    EXPECT_TRUE(screen->noticeShown());
    command(DlgManualDMM::kNoticeOk, plat::BN_CLICKED);
    Device::instance().wirePairs.applyHardwareVersion('G');
}

TEST_F(DmmScreenTest, WiresAgainstTheShieldAreMeasuredWithTheShieldLeads) {
    toggleView(); // "All Available Wires" against the shield
    ASSERT_TRUE(screen->shieldEarthView());
    EXPECT_FALSE(screen->noticeShown());
    std::uint8_t mode = 0, count = 0;
    Device::instance().wirePairs.getPairMode(mode, count);
    EXPECT_EQ(mode, 1);
    EXPECT_TRUE(screen->item(DlgManualDMM::kShieldList)->isVisible());
    EXPECT_FALSE(screen->item(DlgManualDMM::kPairList)->isVisible());
    clickStart();
    ASSERT_TRUE(waitIdle());
    int stored = 0;
    for (int wire = 1; wire <= 8; ++wire)
        stored += hasValue(Results::global().read(Results::Live, [&](const Results::Parts& p) {
            return p.dmm.shield[static_cast<std::size_t>(wire - 1)][0];
        }));
    EXPECT_EQ(stored, 8);
    EXPECT_FALSE(hasValue(pairCell(Results::Live, 4, 5, kVdc)));
    savePng("dmm_shield_earth.png");
    toggleView();
    EXPECT_FALSE(screen->shieldEarthView());
    std::uint8_t p = 0, q = 0;
    Device::instance().wirePairs.getPair(p, q);
    EXPECT_EQ(std::make_pair(int(p), int(q)), std::make_pair(4, 5)) << "the saved pair comes back";
}

TEST_F(DmmScreenTest, AllPairsAndBalancedPairsMeasureThePairsOfTheirChoice) {
    ShellSettings& s = ShellSettings::instance();
    s.pairsMode.set(0, 0);
    clickStart();
    ASSERT_TRUE(waitIdle(120000));
    int measured = 0;
    for (int a = 1; a <= 8; ++a)
        for (int b = a + 1; b <= 8; ++b)
            measured += hasValue(pairCell(Results::Live, a, b, kVdc));
    EXPECT_EQ(measured, 28);

    screen->clearLive();
    BalancedPairs& balanced = Device::instance().balancedPairs;
    balanced.add(1, 2, BalancedPairs::kUsed, 0);
    balanced.add(4, 5, BalancedPairs::kUsed, 0);
    s.pairsMode.set(1, 0);
    clickStart();
    ASSERT_TRUE(waitIdle());
    measured = 0;
    for (int a = 1; a <= 8; ++a)
        for (int b = a + 1; b <= 8; ++b)
            measured += hasValue(pairCell(Results::Live, a, b, kVdc));
    EXPECT_EQ(measured, 2);
    EXPECT_TRUE(hasValue(pairCell(Results::Live, 1, 2, kVdc)));
    EXPECT_TRUE(hasValue(pairCell(Results::Live, 4, 5, kVdc)));
    balanced.remove(1, 2, 0);
    balanced.remove(4, 5, 0);
}

TEST_F(DmmScreenTest, TheCommandCodesActOnTheLiveAndReferenceSets) {
    const Cell a{0, 3, 100}, b{0, 3, 200};
    auto reset = [&] {
        screen->clearLive();
        screen->clearReference();
        setPairCell(Results::Live, 1, 2, kVdc, a);
        setPairCell(Results::Reference, 1, 2, kVdc, b);
    };
    auto send = [&](int code) { screen->sendMessage(plat::WM_APP_SCREEN_CMD, 0, code); };
    auto live = [] { return pairCell(Results::Live, 1, 2, kVdc); };
    auto ref = [] { return pairCell(Results::Reference, 1, 2, kVdc); };
    const Cell none{};
    struct Case {
        int code;
        Cell live, ref;
    };
    const Case cases[] = {{0, none, b}, {5, a, a}, {6, b, b}, {7, b, a},
                          {8, a, none}, {1, a, b}, {2, a, b}, {10, a, b}};
    for (const Case& c : cases) {
        reset();
        send(c.code);
        EXPECT_EQ(live(), c.live) << "code " << c.code;
        EXPECT_EQ(ref(), c.ref) << "code " << c.code;
    }
    // Save, recall and recall-to-reference without a job say so and change nothing.
    for (int code : {3, 4, 9}) {
        reset();
        answerMessage();
        send(code);
        EXPECT_EQ(live(), a) << code;
    }
    EXPECT_EQ(messages, (std::vector<std::string>{"No open job.", "No open job.", "No open job."}));
    // A reference shown on its own and as a difference.
    reset();
    ShellSettings& s = ShellSettings::instance();
    s.compareMode.set(1, 1);
    guitest::pumpFor(30);
    EXPECT_EQ(screen->itemText(DlgBase::kTitleId), "DMM - B");
    s.compareMode.set(2, 1);
    s.compareDifference.set(1, 1);
    guitest::pumpFor(30);
    EXPECT_EQ(screen->itemText(DlgBase::kTitleId), "DMM - B-A");
    EXPECT_FALSE(screen->cellLook(DmmList::Pairs, rowOf(1, 2), 0, 80).text.empty());
}

TEST_F(DmmScreenTest, RunsAreSavedListedRecalledAndDeletedInTheJob) {
    openJob();
    clickStart();
    ASSERT_TRUE(waitIdle());
    const Cell measured = pairCell(Results::Live, 4, 5, kVdc);
    ASSERT_TRUE(hasValue(measured));

    saveData("Pole 7");
    EXPECT_EQ(queryInt("SELECT COUNT(*) FROM T_DMM_MANUAL WHERE NAME='Pole 7';"), 1);
    EXPECT_EQ(queryInt("SELECT COUNT(*) FROM T_DMM_MANUAL_VCR_DATA;"), 28);
    EXPECT_EQ(queryInt("SELECT COUNT(*) FROM T_DMM_MANUAL_SHIELD_DATA;"), 8);
    EXPECT_EQ(queryInt("SELECT COUNT(*) FROM T_DMM_MANUAL_EG_DATA;"), 8);
    EXPECT_EQ(queryInt("SELECT COUNT(*) FROM T_DMM_MANUAL_I_DATA;"), 8);
    EXPECT_EQ(queryInt("SELECT VALUE_VDC FROM T_DMM_MANUAL_VCR_DATA WHERE PRI=4 AND SEC=5;"), measured.value);
    EXPECT_EQ(queryInt("SELECT FLAGS_VDC FROM T_DMM_MANUAL_VCR_DATA WHERE PRI=1 AND SEC=2;"), 64);
    EXPECT_EQ(
        sqliteTool(root / "CF" / "dmm.VRN",
                   "SELECT NAME, (SELECT COUNT(*) FROM T_DMM_MANUAL_VCR_DATA d WHERE d.RIID=m.ROWID), "
                   "(SELECT COUNT(*) FROM T_DMM_MANUAL_I_DATA d WHERE d.RIID=m.ROWID) FROM T_DMM_MANUAL m;"),
        "Pole 7|28|8\n");

    // Recall to the reference: the run lands there, the live set is what it was (here: one other pair).
    screen->clearLive();
    const Cell other{0, 3, 1234};
    setPairCell(Results::Live, 1, 2, kVdc, other);
    std::vector<std::string> listed;
    auto pickFirst = [&listed](plat::Dialog& d) {
        auto& list = *dynamic_cast<plat::ReportList*>(d.item(DlgRetrieveData::kListId));
        for (int i = 0; i < list.getItemCount(); ++i)
            listed.push_back(list.getItemText(i, 1));
        list.setSelectedRow(0);
        d.onOK();
        return d.result();
    };
    runner.push(pickFirst);
    screen->sendMessage(plat::WM_APP_SCREEN_CMD, 0, 9);
    EXPECT_EQ(listed, std::vector<std::string>{"Pole 7"});
    EXPECT_EQ(pairCell(Results::Reference, 4, 5, kVdc), measured);
    EXPECT_EQ(pairCell(Results::Live, 1, 2, kVdc), other);
    EXPECT_FALSE(hasValue(pairCell(Results::Live, 4, 5, kVdc)));
    ShellSettings::instance().compareMode.set(1, 1);
    guitest::pumpFor(30);
    EXPECT_EQ(screen->cellLook(DmmList::Pairs, rowOf(4, 5), 0, 80).text, "-48");
    savePng("dmm_recalled_reference.png");
    ShellSettings::instance().compareMode.set(0, 1);

    // Recall into the live set: cleared first, so the other pair does not stay beside the run.
    runner.push(pickFirst);
    screen->sendMessage(plat::WM_APP_SCREEN_CMD, 0, 4);
    EXPECT_EQ(pairCell(Results::Live, 4, 5, kVdc), measured);
    EXPECT_FALSE(hasValue(pairCell(Results::Live, 1, 2, kVdc)));

    // Delete through the dialog, then nothing is left to recall.
    runner.push([](plat::Dialog& d) {
        dynamic_cast<plat::ReportList*>(d.item(DlgRetrieveData::kListId))->setSelectedRow(0);
        d.onCommand(DlgRetrieveData::kDeleteId, plat::BN_CLICKED);
        return plat::IDCANCEL;
    });
    screen->sendMessage(plat::WM_APP_SCREEN_CMD, 0, 4);
    EXPECT_EQ(queryInt("SELECT COUNT(*) FROM T_DMM_MANUAL;"), 0);
    EXPECT_EQ(queryInt("SELECT COUNT(*) FROM T_DMM_MANUAL_VCR_DATA;"), 0);
    answerMessage();
    screen->sendMessage(plat::WM_APP_SCREEN_CMD, 0, 4);
    EXPECT_EQ(messages, std::vector<std::string>{"No manual DMM entries."});
}

TEST_F(DmmScreenTest, AFailedLoadSaysWhatFailedAndKeepsTheLiveResults) {
    openJob();
    setPairCell(Results::Live, 4, 5, kVdc, Cell{0, 3, 777});
    saveData("Pole 7");
    ASSERT_EQ(queryInt("SELECT COUNT(*) FROM T_DMM_MANUAL;"), 1);
    sqlite3_exec(jobdb::JobDatabase::instance().getHandle(),
                 "DROP TABLE T_DMM_MANUAL_I_DATA; CREATE TABLE T_DMM_MANUAL_I_DATA (X INTEGER);", nullptr,
                 nullptr, nullptr);
    setPairCell(Results::Live, 1, 2, kVdc, Cell{0, 3, 555});
    runner.push([](plat::Dialog& d) {
        dynamic_cast<plat::ReportList*>(d.item(DlgRetrieveData::kListId))->setSelectedRow(0);
        d.onOK();
        return d.result();
    });
    answerMessage();
    screen->sendMessage(plat::WM_APP_SCREEN_CMD, 0, 4);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind("Error loading data from job database.", 0), 0u) << messages[0];
    EXPECT_NE(messages[0].find("no such column"), std::string::npos) << messages[0];
    EXPECT_EQ(pairCell(Results::Live, 1, 2, kVdc), (Cell{0, 3, 555}));

    // A run table that cannot be listed: the save says so, with the database's words, and asks no name.
    sqlite3_exec(jobdb::JobDatabase::instance().getHandle(),
                 "DROP TABLE T_DMM_MANUAL; CREATE TABLE T_DMM_MANUAL (X INTEGER);", nullptr, nullptr,
                 nullptr);
    answerMessage();
    screen->sendMessage(plat::WM_APP_SCREEN_CMD, 0, 3);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].rfind("Error saving data to job database.\r\n", 0), 0u) << messages[1];
    EXPECT_EQ(pairCell(Results::Live, 1, 2, kVdc), (Cell{0, 3, 555}));
}

TEST_F(DmmScreenTest, ACalibrationRequestRunsTheBoardsCalibrationAndReportsItsStages) {
    ShellSettings& s = ShellSettings::instance();
    s.dmmCalibrationMode.set(1, 1); // the request starts the calibration run
    guitest::pumpFor(30);
    EXPECT_TRUE(running());
    EXPECT_EQ(screen->testCode(), DlgManualDMM::kCalibrationCode);
    ASSERT_TRUE(guitest::pumpUntil([&] { return screen->messageLine(0) == " Calibration complete"; }, 30000))
        << screen->messageLine(0);
    EXPECT_EQ(screen->messageLine(1), "Stage 4 of 4 completed");
    EXPECT_EQ(s.dmmCalibrationMode.get(), 0);
    EXPECT_TRUE(running()) << "the calibration stays Running until Stop";
    clickStart();
    EXPECT_FALSE(running());
    EXPECT_EQ(screen->testCode(), 0) << "the chosen test again";
    EXPECT_EQ(screen->messageLine(0), " Calibration complete") << "no halt after a finished calibration";

    // Stopped while it runs: the board is told to halt.
    s.dmmCalibrationMode.set(1, 1);
    guitest::pumpFor(30);
    ASSERT_TRUE(running());
    clickStart();
    EXPECT_EQ(screen->messageLine(0), "Calibration halted");
    EXPECT_EQ(screen->messageLine(1), "DMM not calibrated");
    EXPECT_EQ(s.dmmCalibrationMode.get(), 0);
}

TEST_F(DmmScreenTest, APairChosenDuringARunReachesTheRunOnlyWhereItCanBeMeasured) {
    ShellSettings& s = ShellSettings::instance();
    s.continuousMode.set(1, 0);
    clickStart();
    ASSERT_TRUE(running());
    EXPECT_EQ(screen->testPair(), 0x0405);
    screen->selectPair(1, 2); // single pair, voltage: the run measures 1-2 from its next step
    EXPECT_EQ(screen->testPair(), 0x0102);
    clickStart();

    chooseTest(6); // "All" with one pair: a pair chosen meanwhile is ignored
    clickStart();
    ASSERT_TRUE(running());
    screen->selectPair(3, 6);
    EXPECT_NE(screen->testPair(), 0x0306);
    screen->stop();
    EXPECT_FALSE(running());
}

TEST_F(DmmScreenTest, TheSmcDataBlockAndACurrentSenseFaultAreShownInMessageBoxes) {
    std::uint8_t block[18];
    for (std::uint8_t i = 0; i < sizeof block; ++i)
        block[i] = static_cast<std::uint8_t>(0xA0 + i);
    answerMessage();
    Device::instance().smcData.parse(SmcDataBlock::kQueryCommand, sizeof block, block);
    ASSERT_TRUE(guitest::pumpUntil([&] { return !messages.empty(); }, 3000));
    EXPECT_EQ(messages[0], "A0 A1 A2 A3 A4 A5 A6 A7 A8 A9 AA AB AC AD AE AF\r\nB0 B1");

    // A sense reply whose current-sense status is below 255: told once the screen is made.
    const std::uint8_t sense[9] = {0, 250, 0, 0, 0, 0, 0, 0, 0x12};
    Device::instance().senseLines.parse(23, sizeof sense, sense);
    DlgManualDMM other(nullptr);
    answerMessage();
    ASSERT_TRUE(other.create());
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1], "Current Sense matrix status (0x12).");
    other.destroyWindow();
    const std::uint8_t healthy[9] = {0, 250, 0, 0, 0, 0, 0, 0, 0xFF};
    Device::instance().senseLines.parse(23, sizeof healthy, healthy);
}

TEST_F(DmmScreenTest, ChangingTheTestDuringARunRestartsItAndTheOldRunsEndIsIgnored) {
    ShellSettings::instance().continuousMode.set(1, 0);
    clickStart();
    ASSERT_TRUE(running());
    const std::uint32_t first = screen->currentRun();
    chooseTest(1); // AC volts
    EXPECT_TRUE(running());
    EXPECT_EQ(screen->testCode(), 1);
    EXPECT_NE(screen->currentRun(), first);
    screen->sendMessage(plat::WM_APP_NOTIFY, DlgManual::kWorkerFinished, static_cast<plat::LParam>(first));
    EXPECT_TRUE(running());
    ASSERT_TRUE(
        guitest::pumpUntil([] { return hasValue(pairCell(Results::Live, 4, 5, Results::Vac)); }, 20000));
    clickStart();
    EXPECT_FALSE(running());
}

// The DMM's input path is the analog board's mode: a run never reads through a path the board did not
// confirm. "AUC 36" is the mode's set, "AUC 29" the DMM's poll of a run's body.
TEST_F(DmmScreenTest, ARunOnAnInputPathTheBoardDidNotConfirmEndsSayingWhyAndReadsNothing) {
    // The front end off the DMM's path, then answering every mode with the one it has: the screen's
    // path is never confirmed.
    std::uint8_t mode = 0, level = 0;
    Device::instance().modeSelect.getMode(mode, level);
    ASSERT_EQ(Device::instance().modeSelect.setMode(0x02, level, 5, nullptr), 1);

    sim.analog().setHandler(
        AnalogModeSelect::kSet, [this](std::uint8_t, sim::Board::Data) -> std::optional<sim::Reply> {
            return sim::Reply{AnalogModeSelect::kSet, sim.analog().state(AnalogModeSelect::kSet)};
        });
    screen->reset(); // the screen comes up again on the refusing board
    ASSERT_TRUE(guitest::pumpUntil([&] { return !screen->boardRequests().busy(); }, 60000));
    const std::size_t before = sim.frameLog().entries().size();
    clickStart();
    ASSERT_TRUE(waitIdle());
    EXPECT_TRUE(guitest::pumpUntil(
        [&] { return screen->statusText() == BoardNotice::kSetUpNotConfirmedNotice; }, 10000))
        << screen->statusText();
    const auto sent = screentest::sentFrames(sim, before);
    EXPECT_NE(std::find(sent.begin(), sent.end(), "AUC 36"), sent.end()) << "the path was not tried again";
    EXPECT_EQ(std::find(sent.begin(), sent.end(), "AUC 29"), sent.end()) << "the run read the DMM";
    savePng("dmm_setup_not_confirmed.png");
    sim.analog().setHandler(AnalogModeSelect::kSet, nullptr);
}

// A run ended on the path the silent board never confirmed; the board answers again and confirms the
// path told again: the status line says the board does not answer, then the screen's own line, and
// never that the set-up was not confirmed.
TEST_F(DmmScreenTest, APathTheTellingAgainConfirmsIsNeverSaidNotConfirmed) {
    sim.analog().setSilent(true);
    screen->reset();
    ASSERT_TRUE(guitest::pumpUntil([&] { return !screen->boardRequests().busy(); }, 60000));
    BoardAnswering& analog = Device::instance().analogPbxLink().answering(AnalogPbxComm::kAnalogBoard);
    testsupport::silence(analog);
    clickStart();
    ASSERT_TRUE(waitIdle());
    ASSERT_TRUE(guitest::pumpUntil([&] { return screen->statusText() == BoardNotice::kSilentNotice; }, 10000))
        << screen->statusText();
    // The notice has stood its hold: what the board does next is shown as it happens.
    const auto noticeShown = std::chrono::steady_clock::now();
    ASSERT_TRUE(guitest::pumpUntil(
        [&] {
            return std::chrono::steady_clock::now() - noticeShown >=
                   std::chrono::milliseconds(BoardNotice::kNoticeHoldMs);
        },
        10000));
    std::vector<std::string> said;
    plat::Window::setTextObserver([&](const plat::Window&) {
        const std::string text = screen->statusText();
        if (said.empty() || said.back() != text) said.push_back(text);
    });
    struct ObserverGone {
        ~ObserverGone() { plat::Window::setTextObserver({}); }
    } observerGone;

    sim.analog().setSilent(false);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!analog.answering() && std::chrono::steady_clock::now() < until)
        Device::instance().lineBias.query(1, nullptr);
    ASSERT_TRUE(analog.answering());
    OwedWork& owed = Device::instance().owed;
    ASSERT_TRUE(guitest::pumpUntil(
        [&] {
            return !owed.owes(BoardLines::kAnalog, &screen->boardRequests(), ScreenBoardWork::kSetUpKind);
        },
        30000))
        << "the path told again was not confirmed";
    ASSERT_TRUE(guitest::drainPosted());
    EXPECT_EQ(std::count(said.begin(), said.end(), std::string(BoardNotice::kSetUpNotConfirmedNotice)), 0)
        << said.size() << " lines said";
    EXPECT_NE(screen->statusText(), BoardNotice::kSetUpNotConfirmedNotice);
}

TEST_F(DmmScreenTest, ASetUpGivenUpOnASilentBoardIsSentAgainBeforeTheRunReads) {
    sim.analog().setSilent(true);
    screen->reset();
    ASSERT_TRUE(guitest::pumpUntil([&] { return !screen->boardRequests().busy(); }, 60000));
    // The board heard again before the Start (a board still known silent gets one short try, which a
    // loaded machine may miss), and the debts not told of their own accord: the run's set-up is what
    // sends the path again.
    OwedWork& owed = Device::instance().owed;
    owed.stop();
    sim.analog().setSilent(false);
    const BoardAnswering& analog = Device::instance().analogPbxLink().answering(AnalogPbxComm::kAnalogBoard);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!analog.answering() && std::chrono::steady_clock::now() < until)
        Device::instance().lineBias.query(1, nullptr);
    ASSERT_TRUE(analog.answering());
    ASSERT_TRUE(owed.asks(BoardLines::kAnalog, &screen->boardRequests(), ScreenBoardWork::kSetUpKind))
        << "the set-up given up is owed at the Start";
    const std::size_t back = sim.frameLog().entries().size();
    clickStart();
    ASSERT_TRUE(waitIdle());
    EXPECT_TRUE(hasValue(pairCell(Results::Live, 4, 5, kVdc))) << screen->statusText();
    const auto sent = screentest::sentFrames(sim, back);
    const auto path = std::find(sent.begin(), sent.end(), "AUC 36");
    const auto read = std::find(sent.begin(), sent.end(), "AUC 29");
    EXPECT_NE(path, sent.end()) << "the path was not sent again once the board was back";
    EXPECT_LT(path - sent.begin(), read - sent.begin()) << "the run read before its path was confirmed";
}

// A pair picked between Stop and Start while the analog board is silent and the screen's set-up is
// still tried is confirmed only once the board answers, after the Start: the run measures it, never the
// pair the board had before. "AUC 20" selects a pair (its relays).
class DmmPickBeforeStartTest : public DmmScreenTest {
protected:
    // The pick of 1-2 while the board is silent. The board answers once the run is started, or with
    // `givenUp`, once the pick's tries have ended, just before the Start (the run's set-up sends it again).
    void pickThenStart(bool givenUp) {
        DevicePairModel device; // the program's own model: the pick reaches the simulated board
        PairSelectionModel::install(&device);
        screen->clearLive();
        sim.analog().setSilent(true);
        screen->reset(); // the set-up is tried on the silent board
        ASSERT_TRUE(screen->boardRequests().busy());
        clickStart();
        ASSERT_TRUE(running());
        clickStart();
        ASSERT_FALSE(running());
        const std::size_t before = sim.frameLog().entries().size();
        screen->selectPair(1, 2);
        if (givenUp) {
            ASSERT_TRUE(guitest::pumpUntil([&] { return !screen->boardRequests().busy(); }, 60000))
                << "the set-up and the pick were not given up";
            // The board heard again, with nothing pumped: the screen sends nothing again before the Start.
            sim.analog().setSilent(false);
            const BoardAnswering& analog =
                Device::instance().analogPbxLink().answering(AnalogPbxComm::kAnalogBoard);
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (!analog.answering() && std::chrono::steady_clock::now() < until)
                Device::instance().lineBias.query(1, nullptr);
            ASSERT_TRUE(analog.answering());
            clickStart();
            ASSERT_TRUE(running());
        } else {
            ASSERT_TRUE(screen->boardRequests().busy()) << "the set-up and the pick wait for the board";
            clickStart();
            ASSERT_TRUE(running());
            sim.analog().setSilent(false);
        }
        ASSERT_TRUE(waitIdle()) << "the run did not end";
        ASSERT_TRUE(guitest::pumpUntil([&] { return !screen->boardRequests().busy(); }, 60000));
        PairSelectionModel::install(&pairs);

        std::vector<std::pair<int, int>> picks;
        const auto entries = sim.frameLog().entries();
        for (std::size_t i = before; i < entries.size(); ++i) {
            const auto& e = entries[i];
            if (e.direction == sim::FrameLogEntry::Direction::ToBoard && e.board == "AUC" && e.code == 20 &&
                e.head.size() >= 2)
                picks.emplace_back(e.head[0], e.head[1]);
        }
        EXPECT_NE(std::find(picks.begin(), picks.end(), std::pair{1, 2}), picks.end()) << "the pick was sent";
        EXPECT_EQ(std::find(picks.begin(), picks.end(), std::pair{4, 5}), picks.end())
            << "the run selected the pair before the pick";
        EXPECT_TRUE(hasValue(pairCell(Results::Live, 1, 2, kVdc))) << screen->statusText();
        EXPECT_FALSE(hasValue(pairCell(Results::Live, 4, 5, kVdc))) << "the run measured the old pair";
        std::uint8_t p = 0, q = 0;
        Device::instance().wirePairs.getPair(p, q);
        EXPECT_EQ(p << 8 | q, 0x0102);
    }
};

TEST_F(DmmPickBeforeStartTest, APickStillTriedAtTheStartIsThePairTheRunMeasures) {
    pickThenStart(false);
}

TEST_F(DmmPickBeforeStartTest, APickGivenUpBeforeTheStartIsThePairTheRunMeasures) {
    pickThenStart(true);
}
