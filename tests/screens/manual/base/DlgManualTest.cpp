// The manual screen base: states and their texts, the end-of-run message of old runs, the command codes
// and the pair rule during a run, over a small concrete screen whose worker waits to be stopped; the
// compare slots on a screen's part of the manual results.

#include "tests/screens/support/ProbeScreenTest.h"
#include "tests/support/SilentBoard.h"

#include "core/model/EventIds.h"
#include "core/startup/Device.h"
#include "jobdb/ManualResults.h"
#include "platform/base/Event.h"
#include "platform/base/Tick.h"
#include "platform/gui/DialogTemplate.h"
#include "screens/manual/base/DlgManual.h"
#include "ui/ShellSettings.h"
#include "ui/ShellValues.h"

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kTemplate = 8601; // an id no template of the program uses
constexpr std::uint32_t kVis = plat::WS_CHILD | plat::WS_VISIBLE;
constexpr plat::DialogItem kItems[] = {
    {DlgBase::kTitleId, plat::ItemKind::Static, "Probe", 40, 6, 200, 16, kVis},
    {DlgManual::kStatusId, plat::ItemKind::Static, "Manual", 40, 24, 200, 10, kVis},
    {DlgManual::kStartStopId, plat::ItemKind::Button, "Start", 300, 6, 60, 20, kVis},
    {DlgManual::kPairsStripId, plat::ItemKind::Custom, "", 4, 40, 24, 340, kVis},
};
constexpr plat::DialogTemplate kTemplates[] = {{kTemplate, 0, 0, 438, 430, plat::WS_CHILD, kItems}};

// A screen whose body waits until it is told to stop or, with finishAlone, ends by itself; either way it
// posts its end only once endGate is open (it is open unless a test closes it).
class ProbeScreen : public DlgManual, public ThreadProxy {
public:
    explicit ProbeScreen(plat::Window* parent) : DlgManual(kTemplate, parent) {}
    ~ProbeScreen() override {
        endGate.set();
        stop();
        worker().waitDone(kBodyEndWaitMs); // a stop does not wait; the body uses this screen's members
    }
    int getDialogId() const override { return kTemplate; }
    std::string getName() const override { return "Manual_Probe"; }

    void start() override {
        if (ShellSettings::instance().testRunning.get()) return;
        prepareRun();
        if (!launchWorker(*this)) {
            ++refusedStarts;
            return;
        }
        DlgManual::start();
    }
    void stop() override {
        stopWorker();
        DlgManual::stop();
    }
    void proxyThreadProc(std::uintptr_t run) override {
        seenPair.store(testPair());
        began.store(true);
        while (stubborn.load()) // a body that does not hear the stop
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (!finishAlone.load()) worker().shouldStop(20000);
        endGate.wait(plat::kInfinite);
        postRunFinished(run);
    }
    // With holdSetUp, a set-up that stands for a board being tried: it ends once released (or after
    // a while, so that a screen that waited for it on the UI thread cannot hang the test).
    int setUpBoard(BoardLines::Line board, plat::Event* cancel) override {
        if (board == BoardLines::kAnalog && holdSetUp.load())
            plat::Event::waitAny(&setUpReleased, cancel, 3000);
        return 1;
    }
    void saveToJob() override { calls.push_back("save"); }
    void recallFromJob() override { calls.push_back("recall"); }
    void clearLive() override { calls.push_back("clearLive"); }
    void showAllPairs() override { calls.push_back("showAll"); }
    void hideAllPairs() override { calls.push_back("hideAll"); }
    void copyLiveToReference() override { calls.push_back("liveToRef"); }
    void copyReferenceToLive() override { calls.push_back("refToLive"); }
    void clearReference() override { calls.push_back("clearRef"); }
    void swapLiveAndReference() override { calls.push_back("swap"); }
    void boardsAnsweringChanged(bool answering) override { answeringTurns.push_back(answering); }

    using DlgManual::clearPostWhenFinished;
    std::vector<std::string> calls;
    std::vector<bool> answeringTurns;
    std::atomic<bool> finishAlone{false};
    std::atomic<bool> stubborn{false};
    plat::Event endGate{plat::Event::Reset::Manual, true};
    std::atomic<bool> began{false}; // the body has begun (after the board work before the Start)
    std::atomic<bool> holdSetUp{false};
    plat::Event setUpReleased{plat::Event::Reset::Manual, false};
    std::atomic<std::uint16_t> seenPair{0};
    int refusedStarts = 0;
};

// A screen that names its part of the manual results and keeps the base's slots.
class PartScreen : public DlgManual {
public:
    explicit PartScreen(ResultPart part) : DlgManual(kTemplate, nullptr, part) {}
    int getDialogId() const override { return kTemplate; }
    std::string getName() const override { return "Manual_Part"; }
};

struct CountingObserver : Observer {
    void update(std::int32_t) override { ++told; }
    int told = 0;
};

class DlgManualTest : public screentest::ProbeScreenTest<ProbeScreen> {
protected:
    void prepare() override {
        plat::DialogTemplates::add(kTemplates);
        ShellSettings& s = ShellSettings::instance();
        s.pairsMode.set(2, 0);
        s.optionLock.set(0, 0);
        s.compareMode.set(0, 0);
        s.compareDifference.set(0, 0);
    }
};

} // namespace

TEST_F(DlgManualTest, StatesFollowTheButtonTheKeyAndTheMute) {
    EXPECT_EQ(screen.statusText(), "Manual Test: Ready");
    click();
    EXPECT_TRUE(running());
    // Said once the run's body may begin: the boards first do what came before the Start.
    EXPECT_TRUE(guitest::pumpUntil([&] { return screen.statusText() == "Manual Test: Running"; }, 20000))
        << screen.statusText();
    EXPECT_EQ(screen.startStopButton().windowText(), "Stop");
    EXPECT_TRUE(screen.startStopButton().running());

    setMuted(true);
    guitest::pumpUntil([&] { return screen.statusText() == "Manual Test: Running - MUTE"; }, 2000);
    EXPECT_EQ(screen.statusText(), "Manual Test: Running - MUTE");

    EXPECT_TRUE(screen.consumesKey(DlgManual::kStartKey, 0)); // key 22 stops
    EXPECT_FALSE(running());
    EXPECT_EQ(screen.statusText(), "Manual Test: Idle - MUTE");
    EXPECT_EQ(screen.startStopButton().windowText(), "Start");
    EXPECT_FALSE(screen.startStopButton().running());

    setMuted(false);
    guitest::pumpUntil([&] { return screen.statusText() == "Manual Test: Idle"; }, 2000);
    EXPECT_EQ(screen.statusText(), "Manual Test: Idle");
    EXPECT_FALSE(screen.consumesKey(21, 0));

    EXPECT_TRUE(screen.consumesKey(DlgManual::kStartKey, 0)); // and starts again
    EXPECT_TRUE(running());
    screen.hide(); // leaving the screen ends the run
    EXPECT_FALSE(running());
}

TEST_F(DlgManualTest, ASilentAnalogBoardIsSaidInTheStatusLineUntilItAnswersAgain) {
    BoardAnswering& analog = Device::instance().analogPbxLink().answering(AnalogPbxComm::kAnalogBoard);
    click();
    testsupport::silence(analog);
    EXPECT_EQ(screen.statusText(), BoardNotice::kSilentNotice);
    EXPECT_EQ(screen.answeringTurns, std::vector<bool>{false}) << "the screen stops showing readings as live";
    // The screen's own states go on underneath and come back with the board.
    EXPECT_TRUE(screen.consumesKey(DlgManual::kStartKey, 0));
    EXPECT_EQ(screen.statusText(), BoardNotice::kSilentNotice);
    screen.hide();
    screen.show();
    EXPECT_EQ(screen.statusText(), BoardNotice::kSilentNotice) << "shown again on a silent board";
    analog.heard();
    // The notice stands its time first, then the board's readings and the screen's own state are back.
    EXPECT_TRUE(guitest::pumpUntil([&] { return screen.statusText() == "Manual Test: Idle"; }, 10000))
        << screen.statusText();
    EXPECT_EQ(screen.answeringTurns, (std::vector<bool>{false, true}));
}

TEST_F(DlgManualTest, AGarblingLineIsSaidInTheStatusLineUntilItsFramesComeWhole) {
    BoardAnswering& analog = Device::instance().analogPbxLink().answering(AnalogPbxComm::kAnalogBoard);
    // Two windows of each: at least one whole window falls inside, wherever the last test left the count.
    for (std::uint32_t i = 0; i < 2 * BoardAnswering::kWindowFrames; ++i)
        analog.lost();
    EXPECT_EQ(screen.statusText(), BoardNotice::kLosingNotice);
    EXPECT_TRUE(screen.answeringTurns.empty()) << "the board answers: its readings are still live";
    EXPECT_TRUE(screen.consumesKey(DlgManual::kStartKey, 0));
    EXPECT_EQ(screen.statusText(), BoardNotice::kLosingNotice);
    analog.heard();
    EXPECT_EQ(screen.statusText(), BoardNotice::kLosingNotice) << "a whole frame soon after is chance";
    plat::setTickOffsetForTest(BoardAnswering::kQuietEndMs); // long after the last garbled frame
    analog.heard();
    plat::setTickOffsetForTest(0);
    EXPECT_TRUE(guitest::pumpUntil([&] { return screen.statusText() == "Manual Test: Running"; }, 10000))
        << screen.statusText();
}

TEST_F(DlgManualTest, TheSilentBoardIsNamedTheAnalogBoardFirstThePbxBoardOnlyWhereTheScreenUsesIt) {
    Device& d = Device::instance();
    BoardAnswering& analog = d.analogPbxLink().answering(AnalogPbxComm::kAnalogBoard);
    BoardAnswering& pbx = d.analogPbxLink().answering(AnalogPbxComm::kPbxBoard);
    BoardAnswering& smc = d.smcLink().answering();
    const auto silence = [](BoardAnswering& board) { testsupport::silence(board); };
    const auto shows = [&](const std::string& text) {
        return guitest::pumpUntil([&] { return screen.statusText() == text; }, 10000);
    };
    silence(pbx);
    EXPECT_EQ(screen.statusText(), "Manual Test: Ready") << "this screen does not use the PBX board";
    silence(smc);
    EXPECT_EQ(screen.statusText(), BoardNotice::kSmcSilentNotice) << "keys, knob and battery: every screen";
    EXPECT_TRUE(screen.answeringTurns.empty()) << "the readings come from the analog board, which answers";
    // The SMC board answers again at once: its notice stands its time first, so nothing flickers.
    const auto shown = std::chrono::steady_clock::now();
    smc.heard();
    EXPECT_EQ(screen.statusText(), BoardNotice::kSmcSilentNotice);
    EXPECT_TRUE(shows("Manual Test: Ready")) << screen.statusText();
    EXPECT_GE(std::chrono::steady_clock::now() - shown,
              std::chrono::milliseconds(BoardNotice::kNoticeHoldMs / 2));
    silence(smc);
    EXPECT_TRUE(shows(BoardNotice::kSmcSilentNotice)) << screen.statusText();
    silence(analog);
    EXPECT_TRUE(shows(BoardNotice::kSilentNotice)) << screen.statusText();
    EXPECT_EQ(screen.answeringTurns, std::vector<bool>{false});
    analog.heard();
    EXPECT_TRUE(shows(BoardNotice::kSmcSilentNotice)) << screen.statusText();
    smc.heard();
    pbx.heard();
    EXPECT_TRUE(shows("Manual Test: Ready")) << screen.statusText();
    EXPECT_EQ(screen.answeringTurns, (std::vector<bool>{false, true}));
}

TEST_F(DlgManualTest, AnotherScreensTestKeepsThisOneIdle) {
    ShellSettings::instance().testRunning.set(1, 0);
    screen.DlgManual::start();
    EXPECT_EQ(screen.statusText(), "Manual Test: Ready");
    screen.DlgManual::stop(); // stop with a test running elsewhere does go to Idle: the value is global
    EXPECT_EQ(screen.statusText(), "Manual Test: Idle");
    screen.DlgManual::stop();
    EXPECT_EQ(screen.statusText(), "Manual Test: Idle");
}

TEST_F(DlgManualTest, TitleSuffixesFollowTheCompareView) {
    struct Case {
        std::uint8_t view, difference;
        const char* title;
    };
    const Case cases[] = {
        {1, 0, "Probe - B"},     {2, 0, "Probe - A-B"},   {2, 1, "Probe - B-A"},
        {2, 2, "Probe - |A-B|"}, {2, 7, "Probe - |A-B|"}, {0, 1, "Probe"},
    };
    ShellSettings& s = ShellSettings::instance();
    for (const Case& c : cases) {
        s.compareDifference.set(c.difference, 0);
        s.compareMode.set(c.view, 1);
        screen.update(EventId::CompareMode);
        EXPECT_EQ(title(), c.title) << int(c.view) << "/" << int(c.difference);
    }
    screen.setTitle(" - lead");
    s.compareMode.set(1, 0);
    screen.update(EventId::CompareMode);
    EXPECT_EQ(title(), " - lead - B"); // a " - " at the very start is not cut
    EXPECT_EQ(DlgManual::cutSuffix("DMM - B - x"), "DMM");
}

TEST_F(DlgManualTest, ALateEndOfAnOldRunNeverStopsTheNextRun) {
    click();
    const std::uint32_t first = screen.currentRun();
    click(); // the operator stops: the old worker may still post its end
    click(); // and starts again
    ASSERT_TRUE(running());
    const std::uint32_t second = screen.currentRun();
    EXPECT_NE(first, second);
    screen.sendMessage(plat::WM_APP_NOTIFY, DlgManual::kWorkerFinished, static_cast<plat::LParam>(first));
    EXPECT_TRUE(running());
    screen.sendMessage(plat::WM_APP_NOTIFY, 1, static_cast<plat::LParam>(second));
    EXPECT_TRUE(running());
    screen.sendMessage(plat::WM_APP_NOTIFY, DlgManual::kWorkerFinished, static_cast<plat::LParam>(second));
    EXPECT_FALSE(running());
    EXPECT_EQ(screen.statusText(), "Manual Test: Idle");
    // After the stop a late message writes nothing.
    screen.setControlText(DlgManual::kStatusId, "marker");
    screen.sendMessage(plat::WM_APP_NOTIFY, DlgManual::kWorkerFinished, static_cast<plat::LParam>(second));
    EXPECT_EQ(screen.statusText(), "marker");
}

TEST_F(DlgManualTest, AWorkerThatEndsByItselfLeavesTheScreenIdle) {
    screen.finishAlone = true;
    click();
    EXPECT_TRUE(guitest::pumpUntil([&] { return !running(); }, 5000));
    EXPECT_EQ(screen.statusText(), "Manual Test: Idle");
    EXPECT_EQ(screen.startStopButton().windowText(), "Start");
}

TEST_F(DlgManualTest, AClearedPostKeepsTheEndingWorkerFromStoppingTheScreen) {
    screen.finishAlone = true;
    screen.endGate.reset();
    click();
    screen.clearPostWhenFinished();
    screen.endGate.set();
    ASSERT_TRUE(screen.worker().waitDone(testsupport::kShortestDeadlineMs));
    ASSERT_TRUE(guitest::drainPosted());
    EXPECT_TRUE(running());
}

TEST_F(DlgManualTest, TheShellsStopRequestStopsAnyRun) {
    click();
    plat::sendMessage(screen.hwnd(), plat::WM_APP_NOTIFY, 2, 0);
    EXPECT_FALSE(running());
}

TEST_F(DlgManualTest, CommandCodesReachTheirSlotsAndRecallToReferenceKeepsItsOrder) {
    for (int code = 0; code <= 10; ++code)
        screen.sendMessage(plat::WM_APP_SCREEN_CMD, 0, code);
    const std::vector<std::string> expected{"clearLive", "showAll",   "hideAll", "save",     "recall",
                                            "liveToRef", "refToLive", "swap",    "clearRef", "clearRef",
                                            "swap",      "recall",    "swap"};
    EXPECT_EQ(screen.calls, expected);
}

TEST_F(DlgManualTest, APairChosenDuringARunIsTheTestPairOnlyInSinglePairMode) {
    ShellSettings& s = ShellSettings::instance();
    click();
    screen.selectPair(4, 5);
    EXPECT_EQ(screen.testPair(), 0x0405);
    s.pairsMode.set(0, 0);
    screen.selectPair(1, 2);
    EXPECT_EQ(screen.testPair(), 0x0405);
    EXPECT_TRUE(pairs.writes.empty()); // nothing reaches the board during a run
    click();

    // Idle: the pair goes to the board and the mode becomes single pair, unless Option Lock holds it.
    screen.selectPair(3, 6);
    EXPECT_EQ(s.pairsMode.get(), 2);
    s.pairsMode.set(1, 0);
    s.optionLock.set(1, 0);
    screen.selectPair(1, 2);
    EXPECT_EQ(s.pairsMode.get(), 1);
    // The picks go along the line of board work.
    ASSERT_TRUE(guitest::pumpUntil([&] { return !screen.boardRequests().busy(); }, 60000));
    ASSERT_EQ(pairs.writes.size(), 2u);
    EXPECT_EQ(pairs.writes[1], std::make_pair(1, 2));
}

TEST_F(DlgManualTest, AnOlderPicksRequestThatGoesAfterANewerPickSendsTheNewerPair) {
    // The analog line is held while two picks are made: the older pick's request goes only then, and
    // sends the newest pair, never the older one after the newer was asked.
    plat::Event held(plat::Event::Reset::Manual, false);
    screen.boardRequests().post(BoardLines::kAnalog, [&held](plat::Event*) {
        held.wait(plat::kInfinite);
        return 1;
    });
    screen.selectPair(3, 6);
    screen.selectPair(1, 2);
    held.set();
    ASSERT_TRUE(guitest::pumpUntil([&] { return !screen.boardRequests().busy(); }, 60000));
    const std::vector<std::pair<int, int>> newest(2, {1, 2});
    EXPECT_EQ(pairs.writes, newest);
}

TEST_F(DlgManualTest, TheWorkerReadsTheWholePairTheOperatorChose) {
    screen.setTestPair(7, 8);
    screen.finishAlone = true;
    click();
    EXPECT_TRUE(guitest::pumpUntil([&] { return !running(); }, 5000));
    EXPECT_EQ(screen.seenPair.load(), 0x0708);
}

TEST_F(DlgManualTest, PairModeReadinessFollowsTheChoiceOfTheMode) {
    ShellSettings& s = ShellSettings::instance();
    WirePairSelection& sel = Device::instance().wirePairs;
    struct Case {
        std::uint8_t mode, pairs, shield, earth;
        bool ready, all;
    };
    const Case cases[] = {
        {0, 2, 0, 0, true, false}, {0, 0, 1, 1, false, true},  {0, 1, 0, 0, false, false},
        {1, 2, 1, 0, true, false}, {1, 2, 0, 1, false, true},  {2, 2, 0, 1, true, false},
        {2, 0, 1, 0, false, true}, {2, 0, 2, 2, false, false},
    };
    for (const Case& c : cases) {
        sel.setPairMode(c.mode, 0);
        s.pairsMode.set(c.pairs, 0);
        s.shieldWireChoice.set(c.shield, 0);
        s.earthWireChoice.set(c.earth, 0);
        EXPECT_EQ(screen.isPairModeReady(), c.ready) << int(c.mode);
        EXPECT_EQ(screen.isAllSelected(), c.all) << int(c.mode);
    }
    sel.setPairMode(0, 0);
}

TEST_F(DlgManualTest, ResetOverTheSequencePageBringsBackTheDisplayOptions) {
    currentPanelValue().set(DlgManual::kSequencePanel, 0);
    screen.reset();
    guitest::pumpFor(50);
    bool shown = false;
    for (const auto& m : main.received)
        shown |= m.message == plat::WM_APP_SHOW && m.l == DlgManual::kDisplayOptionsPanel;
    EXPECT_TRUE(shown);
    currentPanelValue().set(0, 0);
}

// The operator's Start while the screen's set-up is still tried takes effect at once; the run's body
// begins only after the set-up, and meanwhile the status line says why.
TEST_F(DlgManualTest, AStartWhileTheSetUpIsTriedTakesEffectAtOnceAndTheBodyBeginsAfterIt) {
    screen.holdSetUp = true;
    screen.reset(); // the screen comes up again: its set-up goes to a board that does not answer yet
    click();
    EXPECT_TRUE(running());
    EXPECT_EQ(screen.startStopButton().windowText(), "Stop");
    ASSERT_TRUE(
        guitest::pumpUntil([&] { return screen.statusText() == TestRunScreen::kWaitingForBoards; }, 2000))
        << screen.statusText();
    EXPECT_FALSE(screen.began.load());
    // The speaker muted meanwhile: the line that comes back keeps saying so.
    setMuted(true);
    ASSERT_TRUE(
        guitest::pumpUntil([&] { return screen.statusText() == "Waiting for the boards - MUTE"; }, 2000))
        << screen.statusText();
    screen.setUpReleased.set();
    ASSERT_TRUE(guitest::pumpUntil([&] { return screen.began.load(); }, 60000));
    ASSERT_TRUE(
        guitest::pumpUntil([&] { return screen.statusText() == "Manual Test: Running - MUTE"; }, 60000))
        << screen.statusText();
    setMuted(false);
}

// Start while the analog board does not answer: the line, which said so already, now says the run
// waits for the boards as well, while the run goes on over the silent board; the notice alone once it
// has stopped.
TEST_F(DlgManualTest, AStartWhileTheAnalogBoardDoesNotAnswerSaysTheRunWaitsForIt) {
    BoardAnswering& analog = Device::instance().analogPbxLink().answering(AnalogPbxComm::kAnalogBoard);
    screen.holdSetUp = true;
    screen.reset(); // the set-up goes to the board, which is tried
    testsupport::silence(analog);
    ASSERT_EQ(screen.statusText(), BoardNotice::kSilentNotice);
    click();
    EXPECT_TRUE(running());
    const std::string waiting =
        std::string(TestRunScreen::kWaitingForBoards) + " - " + BoardNotice::kSilentNotice;
    EXPECT_EQ(screen.statusText(), waiting) << "the Start said nothing";
    screen.setUpReleased.set();
    ASSERT_TRUE(guitest::pumpUntil([&] { return screen.began.load(); }, 60000));
    guitest::pumpFor(50);
    EXPECT_EQ(screen.statusText(), waiting) << "the run goes on over the silent board";
    click(); // Stop
    EXPECT_EQ(screen.statusText(), BoardNotice::kSilentNotice);
    analog.heard();
    EXPECT_TRUE(guitest::pumpUntil([&] { return screen.statusText() == "Manual Test: Idle"; }, 10000))
        << screen.statusText();
}

// Muted before the Start, its set-up still tried: the line never says the run runs before its body
// begins, and the wait keeps the mute.
TEST_F(DlgManualTest, RunningIsSaidOnlyOnceTheBodyBeginsAndTheWaitKeepsTheMute) {
    setMuted(true);
    screen.holdSetUp = true;
    screen.reset();
    click();
    EXPECT_TRUE(running());
    EXPECT_EQ(screen.statusText().find("Running"), std::string::npos) << screen.statusText();
    ASSERT_TRUE(guitest::pumpUntil(
        [&] { return screen.statusText() == std::string(TestRunScreen::kWaitingForBoards) + " - MUTE"; },
        20000))
        << screen.statusText();
    EXPECT_FALSE(screen.began.load());
    screen.setUpReleased.set();
    ASSERT_TRUE(guitest::pumpUntil([&] { return screen.began.load(); }, 60000));
    EXPECT_TRUE(
        guitest::pumpUntil([&] { return screen.statusText() == "Manual Test: Running - MUTE"; }, 60000))
        << screen.statusText();
    setMuted(false);
}

TEST_F(DlgManualTest, NoNewRunStartsWhileTheBodyOfTheOldOneLives) {
    screen.stubborn = true;
    click();
    ASSERT_TRUE(running());
    ASSERT_TRUE(guitest::pumpUntil([&] { return screen.began.load(); }, 60000));
    click(); // the stop does not wait for the body
    EXPECT_FALSE(running());
    click(); // the start waits its 3000 ms for the old body, which still runs: no second body beside it
    EXPECT_FALSE(running());
    EXPECT_EQ(screen.refusedStarts, 1);
    screen.stubborn = false;
    ASSERT_TRUE(screen.worker().waitDone(5000));
    click();
    EXPECT_TRUE(running());
}

TEST_F(DlgManualTest, TheCompareSlotsActOnTheScreensPartAloneAndTellTheStore) {
    using R = jobdb::ManualResults;
    R& store = R::global();
    auto level = [&store](R::Set set) {
        return store.read(set,
                          [](const R::Parts& p) { return p.rfLevel[3].present ? p.rfLevel[3].level : -1; });
    };
    auto nljdPeak = [&store](R::Set set) {
        return store.read(set, [](const R::Parts& p) { return p.nljd[3].second.peak; });
    };
    for (R::Set set : {R::Live, R::Reference})
        for (R::Test test : {R::Test::RfLevel, R::Test::Nljd})
            store.resetPart(test, set);
    store.write(R::Live, [](R::Parts& p) {
        p.rfLevel[3] = {1, 42};
        p.nljd[3].second.peak = 9;
    });
    CountingObserver observer;
    store.attach(&observer, 1, 0);

    PartScreen screen{R::Test::RfLevel};
    screen.copyLiveToReference();
    EXPECT_EQ(level(R::Reference), 42);
    screen.clearLive();
    EXPECT_EQ(level(R::Live), -1);
    screen.swapLiveAndReference();
    EXPECT_EQ(level(R::Live), 42);
    EXPECT_EQ(level(R::Reference), -1);
    screen.copyLiveToReference();
    screen.clearReference();
    EXPECT_EQ(level(R::Reference), -1);
    screen.copyReferenceToLive();
    EXPECT_EQ(level(R::Live), -1);
    EXPECT_EQ(observer.told, 6);
    EXPECT_EQ(nljdPeak(R::Live), 9) << "another screen's part stays";
    EXPECT_EQ(nljdPeak(R::Reference), 0);

    // Without a part the slots touch nothing and tell nobody.
    store.write(R::Live, [](R::Parts& p) { p.rfLevel[3] = {1, 42}; });
    PartScreen none{std::nullopt};
    none.clearLive();
    none.copyLiveToReference();
    none.swapLiveAndReference();
    EXPECT_EQ(level(R::Live), 42);
    EXPECT_EQ(level(R::Reference), -1);
    EXPECT_EQ(observer.told, 6);

    store.detach(&observer);
    for (R::Set set : {R::Live, R::Reference})
        for (R::Test test : {R::Test::RfLevel, R::Test::Nljd})
            store.resetPart(test, set);
}
