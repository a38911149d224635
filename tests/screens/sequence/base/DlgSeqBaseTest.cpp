// The sequence screen base: the status line (state, stage, location and target, mute), the title's
// compare suffix, the command codes, the end-of-run message of old runs, the rules during a run and the
// clear request, over a small concrete screen whose worker waits to be stopped.

#include "tests/screens/support/ProbeScreenTest.h"

#include "core/model/CurrentLocation.h"
#include "core/model/CurrentTarget.h"
#include "core/model/EventIds.h"
#include "core/model/JobTreeNode.h"
#include "core/model/LocationNode.h"
#include "core/model/WireMaskTarget.h"
#include "core/startup/Device.h"
#include "jobdb/JobTree.h"
#include "jobdb/SequenceGlobals.h"
#include "platform/gui/DialogTemplate.h"
#include "screens/sequence/base/DlgSeqBase.h"
#include "ui/AppFonts.h"
#include "ui/NameFit.h"
#include "ui/ShellSettings.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kTemplate = 8611; // an id no template of the program uses
constexpr std::uint32_t kVis = plat::WS_CHILD | plat::WS_VISIBLE;
// Each id is one the base screens look up: the title from DlgBase, and the status, start/stop and
// pairs-strip ids from DlgSeqBase. The title text "Probe" is what the compare-suffix test expects
// to see extended.
constexpr plat::DialogItem kItems[] = {
    {DlgBase::kTitleId, plat::ItemKind::Static, "Probe", 40, 6, 200, 16, kVis},
    // The status line across the probe, under the Start button.
    {DlgSeqBase::kStatusId, plat::ItemKind::Static, "Sequence", 40, 28, 390, 10, kVis},
    {DlgSeqBase::kStartStopId, plat::ItemKind::Button, "Start", 350, 6, 60, 20, kVis},
    {DlgSeqBase::kPairsStripId, plat::ItemKind::Custom, "", 4, 40, 24, 340, kVis},
};
// prepare registers these templates through DialogTemplates::add, so the probe screen built from
// kTemplate finds its title, status line, Start/Stop button and pairs strip. The status item's
// width is the box that the font and shortening tests fit the line into.
constexpr plat::DialogTemplate kTemplates[] = {{kTemplate, 0, 0, 438, 430, plat::WS_CHILD, kItems}};

// A concrete sequence screen. Its worker does no measuring: it blocks until asked to stop, or
// returns at once when finishAlone is set, and then posts the end of its run, so each test
// controls when a run ends. The show, hide, open, copy and clear slots only record their names in
// calls.
class ProbeScreen : public DlgSeqBase, public ThreadProxy {
public:
    explicit ProbeScreen(plat::Window* parent) : DlgSeqBase(kTemplate, parent) {}
    // The order matters here: stop signals the waiting worker so that its shouldStop returns, and
    // only then is the wait for the body's end useful.
    ~ProbeScreen() override {
        stop();
        worker().waitDone(kBodyEndWaitMs); // a stop does not wait; the body uses this screen's members
    }
    int getDialogId() const override { return kTemplate; }
    std::string getName() const override { return "Seq_Probe"; }

    // Returns 1 without starting anything when the settings flag a test as running. Otherwise it
    // prepares the run and launches the worker. If the launch fails it returns 0 without calling
    // the base start, so only a launched worker puts the screen into the running state.
    int start() override {
        if (ShellSettings::instance().testRunning.get()) return 1;
        prepareRun();
        if (!launchWorker(*this)) return 0;
        return DlgSeqBase::start();
    }
    // The worker is stopped first, then the base stop returns the screen to idle. That is why the
    // status line reads Idle right after the start key stops a run.
    void stop() override {
        stopWorker();
        DlgSeqBase::stop();
    }
    // Runs on the worker thread with the run number it was launched with. It waits up to 20 s for
    // a stop unless finishAlone is set, then posts the end of that run back to the screen.
    void proxyThreadProc(std::uintptr_t run) override {
        if (!finishAlone.load()) worker().shouldStop(20000);
        postRunFinished(run);
    }
    // These slots record their names so that CommandCodesReachTheirSlotsAndOthersDoNothing can
    // check which calls the command codes make and in what order.
    void showAll() override { calls.push_back("showAll"); }
    void hideAll() override { calls.push_back("hideAll"); }
    void requestOpenSequence() override { calls.push_back("open"); }
    void requestCopySequence() override { calls.push_back("copy"); }
    void clearReference() override { calls.push_back("clearRef"); }

    std::vector<std::string> calls;
    // Atomic because the worker thread reads it while the test thread sets it.
    std::atomic<bool> finishAlone{false};
};

// prepare sets to 0 every setting the status line and title read, clears the current target, sets
// the tree root as location and resets the live sequence identity. Each test therefore begins on
// the line "Sequence Test Idle: Telephone On-hook".
class DlgSeqBaseTest : public screentest::ProbeScreenTest<ProbeScreen> {
protected:
    void prepare() override {
        plat::DialogTemplates::add(kTemplates);
        ShellSettings& s = ShellSettings::instance();
        s.currentStage.set(0, 0);
        s.pairsMode.set(0, 0);
        s.seqCompareMode.set(0, 0);
        s.seqCompareDifference.set(0, 0);
        CurrentTarget::instance().set(nullptr, 0);
        CurrentLocation::instance().set(jobdb::JobTree::instance().root(), 0);
        jobdb::LiveSequence.resetIdentity();
    }
    // Clears the global target and location that tests set. It also removes the clear-dialog
    // runner installed by the command-code test, whose lambda captures that test's locals.
    void restore() override {
        CurrentTarget::instance().set(nullptr, 0);
        CurrentLocation::instance().set(nullptr, 0);
        DlgSeqBase::setClearDialogRunner(nullptr);
    }
};

} // namespace

// Stages 0 to 4 each give a fixed stage text. The location named is the one that holds the target.
// "Running" replaces "Idle" while a run is on, and " - MUTE" is appended in either state.
TEST_F(DlgSeqBaseTest, StatusLineFollowsStateStageNamesAndMute) {
    // No target anywhere and the root as location: both names empty, the line ends in the stage.
    EXPECT_EQ(screen.statusText(), "Sequence Test Idle: Telephone On-hook");
    const char* stages[] = {"Telephone On-hook", "Telephone Off-hook", "Telephone Disconnected",
                            "Line Isolated (Open Circuit)", "Line Terminated (End of Line)"};
    for (int stage = 0; stage <= 4; ++stage) {
        ShellSettings::instance().currentStage.set(stage, 1);
        EXPECT_EQ(screen.statusText(), std::string("Sequence Test Idle: ") + stages[stage]);
    }
    // Stage 3 stays for the rest of the test, so every expected line below carries its text.
    ShellSettings::instance().currentStage.set(3, 1);

    // A target in a location below the root names both; the target of the live sequence goes first.
    auto* location = new LocationNode("Basement", 7);
    // addLocation takes owned by reference; the raw pointer is kept so the target can be added
    // under the new location.
    std::unique_ptr<LocationNode> owned(location);
    ASSERT_TRUE(jobdb::JobTree::instance().root()->addLocation(owned));
    auto* target = new WireMaskTarget("Phone 12", 255, 9);
    std::unique_ptr<JobTreeNode> ownedTarget(target);
    ASSERT_TRUE(location->addTarget(ownedTarget));
    CurrentTarget::instance().set(target, 0);
    // The target is set with 0 as its second argument, and the update call that follows is what
    // recomposes the line before the check.
    screen.update(EventId::CurrentStage);
    EXPECT_EQ(screen.statusText(), "Sequence Test Idle: Line Isolated (Open Circuit), Basement-Phone 12");

    // click presses Start. running() is true at once, but the test pumps until the line reads
    // Running, allowing up to 20 s.
    click();
    EXPECT_TRUE(running());
    EXPECT_TRUE(guitest::pumpUntil(
        [&] {
            return screen.statusText() ==
                   "Sequence Test Running: Line Isolated (Open Circuit), Basement-Phone 12";
        },
        20000))
        << screen.statusText();
    EXPECT_EQ(screen.startStopButton().windowText(), "Stop");
    EXPECT_TRUE(screen.startStopButton().running());
    // The mute change reaches the line through the message loop, hence the pump before comparing.
    setMuted(true);
    guitest::pumpUntil([&] { return screen.statusText().ends_with(" - MUTE"); }, 2000);
    EXPECT_EQ(screen.statusText(),
              "Sequence Test Running: Line Isolated (Open Circuit), Basement-Phone 12 - MUTE");
    EXPECT_TRUE(screen.consumesKey(DlgSeqBase::kStartKey, 0)); // key 22 stops
    EXPECT_FALSE(running());
    EXPECT_EQ(screen.statusText(),
              "Sequence Test Idle: Line Isolated (Open Circuit), Basement-Phone 12 - MUTE");
    setMuted(false);
    guitest::pumpUntil([&] { return !screen.statusText().ends_with(" - MUTE"); }, 2000);
    EXPECT_EQ(screen.statusText(), "Sequence Test Idle: Line Isolated (Open Circuit), Basement-Phone 12");

    // The target is dropped before the tree is cleared, so the current target is never left
    // pointing into a cleared tree.
    CurrentTarget::instance().set(nullptr, 0);
    jobdb::JobTree::instance().clear();
}

// The line's pieces, each left out with its separator when it is empty: no line ends in a lone "-" or
// ", ", with the mute suffix or without it.
TEST_F(DlgSeqBaseTest, StatusLineLeavesOutEmptyPiecesWithTheirSeparators) {
    // composeStatus is called directly with the two names, so these cases need no tree nodes; the
    // stage and mute still come from the settings.
    struct Case {
        int stage;
        const char* location;
        const char* target;
        bool muted;
        const char* line;
    } const cases[] = {
        {3, "Basement", "Phone 12", false,
         "Sequence Test Idle: Line Isolated (Open Circuit), Basement-Phone 12"},
        {3, "", "Phone 12", false, "Sequence Test Idle: Line Isolated (Open Circuit), Phone 12"},
        {3, "Basement", "", false, "Sequence Test Idle: Line Isolated (Open Circuit), Basement"},
        {3, "", "", false, "Sequence Test Idle: Line Isolated (Open Circuit)"},
        {3, "", "", true, "Sequence Test Idle: Line Isolated (Open Circuit) - MUTE"},
        {0, "", "Phone 12", true, "Sequence Test Idle: Telephone On-hook, Phone 12 - MUTE"},
        {7, "Basement", "Phone 12", false, "Sequence Test Idle: Basement-Phone 12"},
        {7, "", "", false, "Sequence Test Idle"},
        {7, "", "", true, "Sequence Test Idle - MUTE"},
    };
    // Stage 7 has no stage text, so that piece and its ", " are left out. For example, stage 7
    // with Basement and Phone 12 gives "Sequence Test Idle: Basement-Phone 12".
    for (const Case& c : cases) {
        ShellSettings::instance().currentStage.set(c.stage, 0);
        setMuted(c.muted);
        EXPECT_EQ(DlgSeqBase::composeStatus(c.location, c.target), c.line);
    }
    setMuted(false);
    ShellSettings::instance().currentStage.set(0, 0);
}

// The line keeps its bold 10-point font while the text fits the box on one line; a longer one steps
// down in size, whole, and the next short one takes the large font again.
TEST_F(DlgSeqBaseTest, StatusLineStepsDownInSizeOnlyWhileTooLongForItsBox) {
    // Fonts are compared by address: the test relies on AppFonts handing back the same object for
    // the same size and weight.
    const plat::Control* line = screen.item(DlgSeqBase::kStatusId);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->font(), &AppFonts::tahoma10Bold());

    auto owned = std::make_unique<LocationNode>("North Wing Reception", 7);
    LocationNode* location = owned.get();
    ASSERT_TRUE(jobdb::JobTree::instance().root()->addLocation(owned));
    std::unique_ptr<JobTreeNode> target = std::make_unique<WireMaskTarget>("Front Desk 12", 255, 9);
    JobTreeNode* desk = target.get();
    ASSERT_TRUE(location->addTarget(target));
    CurrentTarget::instance().set(desk, 0);
    // Stage 4 and the two long names make a line too wide for the box in the 10-point font, so the
    // line drops to the 8-point bold one.
    ShellSettings::instance().currentStage.set(4, 1);
    EXPECT_EQ(screen.statusText(), "Sequence Test Idle: Line Terminated (End of Line), "
                                   "North Wing Reception-Front Desk 12");
    EXPECT_EQ(line->font(), &AppFonts::tahoma(8, true));

    CurrentTarget::instance().set(nullptr, 0);
    // The short idle line takes the 10-point font back, showing the step-down is not kept once the
    // text fits.
    ShellSettings::instance().currentStage.set(0, 1);
    EXPECT_EQ(screen.statusText(), "Sequence Test Idle: Telephone On-hook");
    EXPECT_EQ(line->font(), &AppFonts::tahoma10Bold());
    jobdb::JobTree::instance().clear();
}

// Names too long for the box even in the smallest font are shortened, each with an ellipsis, the
// words around them whole; the line never takes a second line.
TEST_F(DlgSeqBaseTest, StatusLineShortensNamesOnlyBelowTheSmallestFont) {
    const plat::Control* line = screen.item(DlgSeqBase::kStatusId);
    ASSERT_NE(line, nullptr);
    // Forty L's and a long target overflow the box even at 8 points, which forces the names to be
    // shortened.
    const std::string longLocation(40, 'L');
    const std::string longTarget = "Front Desk Telephone Extension 2261 West";
    auto owned = std::make_unique<LocationNode>(longLocation, 7);
    LocationNode* location = owned.get();
    ASSERT_TRUE(jobdb::JobTree::instance().root()->addLocation(owned));
    std::unique_ptr<JobTreeNode> target = std::make_unique<WireMaskTarget>(longTarget, 255, 9);
    JobTreeNode* desk = target.get();
    ASSERT_TRUE(location->addTarget(target));
    // Set with 1 here, so the screen picks up the change itself; the pump waits until the new
    // target shows.
    CurrentTarget::instance().set(desk, 1);
    ASSERT_TRUE(guitest::pumpUntil(
        [&] { return screen.statusText().find("Front Desk") != std::string::npos; }, 5000));
    const std::string shown = screen.statusText();
    EXPECT_EQ(line->font(), &AppFonts::tahoma(8, true));
    EXPECT_TRUE(shown.starts_with("Sequence Test Idle: Telephone On-hook, LLL")) << shown;
    // The location is cut to its leading L's plus an ellipsis, still followed by "-Front Desk".
    // The target is cut at its end.
    EXPECT_NE(shown.find("L\u2026-Front Desk"), std::string::npos) << shown;
    EXPECT_TRUE(shown.ends_with("\u2026")) << shown;
    // This check is the one-line rule itself: the whole text, measured in the 8-point font, must
    // be no wider than the line's client area.
    EXPECT_LE(NameFit::width(shown, AppFonts::tahoma(8, true)), line->clientRect().width()) << shown;
    // With the suffix after the shortened target, the line must still fit the same width.
    setMuted(true);
    ASSERT_TRUE(guitest::pumpUntil([&] { return screen.statusText().ends_with("\u2026 - MUTE"); }, 5000))
        << screen.statusText();
    EXPECT_LE(NameFit::width(screen.statusText(), AppFonts::tahoma(8, true)), line->clientRect().width());
    setMuted(false);
    CurrentTarget::instance().set(nullptr, 0);
    jobdb::JobTree::instance().clear();
}

// The line names the target the operator picks next (the current one, or the one of a sequence
// opened), and a renamed one, without waiting for another change.
TEST_F(DlgSeqBaseTest, StatusLineFollowsATargetChange) {
    auto owned = std::make_unique<LocationNode>("Basement", 7);
    LocationNode* location = owned.get();
    ASSERT_TRUE(jobdb::JobTree::instance().root()->addLocation(owned));
    std::vector<JobTreeNode*> targets;
    for (const char* name : {"Phone 12", "Fax 3", "Modem 7"}) {
        std::unique_ptr<JobTreeNode> target = std::make_unique<WireMaskTarget>(name, 255, 9);
        targets.push_back(target.get());
        ASSERT_TRUE(location->addTarget(target));
    }
    // Pumps for up to 5 s until the line names exactly the given names, since each change reaches
    // the screen through notification.
    const auto shows = [&](const std::string& names) {
        return guitest::pumpUntil(
            [&] { return screen.statusText() == "Sequence Test Idle: Telephone On-hook, " + names; }, 5000);
    };
    CurrentTarget::instance().set(targets[0], 1);
    EXPECT_TRUE(shows("Basement-Phone 12")) << screen.statusText();
    CurrentTarget::instance().set(targets[1], 1);
    EXPECT_TRUE(shows("Basement-Fax 3")) << screen.statusText();
    // The rename is followed by a notify of the current target, and the line then shows the new
    // name.
    targets[1]->setName("Fax 4");
    CurrentTarget::instance().notify(0);
    EXPECT_TRUE(shows("Basement-Fax 4")) << screen.statusText();
    // Once the live sequence carries a target, Modem 7 is named instead of the current target Fax
    // 4.
    jobdb::LiveSequence.setIdentity("Seq", 5, {}, targets[2], 1);
    EXPECT_TRUE(shows("Basement-Modem 7")) << screen.statusText();
    jobdb::LiveSequence.resetIdentity();
    CurrentTarget::instance().set(nullptr, 0);
    jobdb::JobTree::instance().clear();
}

// While running, the face and edge take the running colors; a pressed button (ODS_SELECTED) and an
// idle one both show another face.
TEST_F(DlgSeqBaseTest, RunningFaceIsDarkRedUnlessPressedOrGrayed) {
    SeqStartStopButton& b = screen.startStopButton();
    plat::ColorRef bg = 0, top = 0, bottom = 0;
    b.setRunning(true);
    b.getColors(bg, top, bottom, 0);
    EXPECT_EQ(top, SeqStartStopButton::kRunningFace);
    EXPECT_EQ(bottom, SeqStartStopButton::kRunningEdge);
    b.getColors(bg, top, bottom, plat::ODS_SELECTED);
    EXPECT_NE(top, SeqStartStopButton::kRunningFace);
    b.setRunning(false);
    b.getColors(bg, top, bottom, 0);
    EXPECT_NE(top, SeqStartStopButton::kRunningFace);
}

// Calls the base start and stop directly, bypassing the probe's worker handling, to show the
// base's own guards. A start while running keeps the run number. A stop while idle leaves the
// status text alone, as the surviving "marker" shows.
TEST_F(DlgSeqBaseTest, SecondStartDoesNothingAndAStopWhileIdleNeither) {
    click();
    const std::uint32_t run = screen.currentRun();
    EXPECT_EQ(screen.DlgSeqBase::start(), 1); // already running: the running value, nothing else
    EXPECT_EQ(screen.currentRun(), run);
    click();
    EXPECT_FALSE(running());
    screen.setControlText(DlgSeqBase::kStatusId, "marker");
    screen.DlgSeqBase::stop();
    EXPECT_EQ(screen.statusText(), "marker");
}

// View 1 gives " - B". View 2 gives one of three forms chosen by difference 0, 1 or 2. View 0
// leaves the plain title.
TEST_F(DlgSeqBaseTest, TitleSuffixFollowsTheSequenceCompareView) {
    struct Case {
        std::uint8_t view, difference;
        const char* title;
    };
    const Case cases[] = {{2, 0, "Probe - A-B"},
                          {1, 0, "Probe - B"},
                          {2, 1, "Probe - B-A"},
                          {2, 2, "Probe - |A-B|"},
                          {0, 0, "Probe"}};
    ShellSettings& s = ShellSettings::instance();
    for (const Case& c : cases) {
        s.seqCompareDifference.set(c.difference, 1);
        s.seqCompareMode.set(c.view, 1);
        guitest::pumpUntil([&] { return title() == c.title; }, 2000);
        EXPECT_EQ(title(), c.title) << int(c.view) << "/" << int(c.difference);
    }
}

// Codes 0 to 10 are sent once each. Five of them reach a slot and one reaches the clear request;
// the rest change nothing, since calls ends up holding just five names.
TEST_F(DlgSeqBaseTest, CommandCodesReachTheirSlotsAndOthersDoNothing) {
    int cleared = 0;
    std::int64_t seenId = -1;
    // Stands in for the clear dialog and records the id it is given, which must be the live
    // sequence's id.
    DlgSeqBase::setClearDialogRunner([&](std::int64_t id, plat::Window*) {
        ++cleared;
        seenId = id;
        return 0; // a cancel: the data-changed notification still goes out
    });
    struct Watcher : Observer {
        int seen = 0;
        void update(std::int32_t) override { ++seen; }
    } watcher;
    jobdb::SequenceDataChanged.attach(&watcher, EventId::SequenceDataChanged, 1);
    for (plat::LParam code : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10})
        screen.sendMessage(plat::WM_APP_SCREEN_CMD, 0, code);
    // The data-changed notification arrives through the message loop; the extra 50 ms gives a
    // second one time to show up.
    guitest::pumpUntil([&] { return watcher.seen > 0; }, 2000);
    guitest::pumpFor(50);
    jobdb::SequenceDataChanged.detach(&watcher);
    EXPECT_EQ(cleared, 1);
    EXPECT_EQ(seenId, jobdb::LiveSequence.getSequenceId());
    EXPECT_EQ(watcher.seen, 1);
    // The slots are listed in the order they were called, with the codes sent from 0 upward.
    EXPECT_EQ(screen.calls, (std::vector<std::string>{"showAll", "hideAll", "copy", "clearRef", "open"}));
}

// Three clicks give start, stop, start, so run first is no longer the current run. An end message
// carrying that old number leaves the screen running, and so does one with wParam 0.
// kWorkerFinished with an lParam of 0 does stop it.
TEST_F(DlgSeqBaseTest, OnlyTheCurrentRunsEndStopsTheScreen) {
    click();
    const std::uint32_t first = screen.currentRun();
    click();
    click();
    ASSERT_TRUE(running());
    screen.sendMessage(plat::WM_APP_NOTIFY, DlgSeqBase::kWorkerFinished, static_cast<plat::LParam>(first));
    EXPECT_TRUE(running());
    screen.sendMessage(plat::WM_APP_NOTIFY, 0, static_cast<plat::LParam>(screen.currentRun()));
    EXPECT_TRUE(running()); // wParam 0 is not the end of a run
    screen.sendMessage(plat::WM_APP_NOTIFY, DlgSeqBase::kWorkerFinished, 0);
    EXPECT_FALSE(running());

    // Now the worker returns without waiting and posts its own end, which returns the screen to
    // idle and the button to Start.
    screen.finishAlone.store(true);
    click();
    guitest::pumpUntil([&] { return !running(); }, 5000);
    EXPECT_FALSE(running());
    EXPECT_EQ(screen.startStopButton().windowText(), "Start");
}

// During a run, selectPair(1, 2) returns 0 and pairsMode stays 0. Once idle, the same call sets
// pairsMode to 2.
TEST_F(DlgSeqBaseTest, PairAndWireChangesAreIgnoredDuringARun) {
    ShellSettings& s = ShellSettings::instance();
    click();
    EXPECT_EQ(screen.selectPair(1, 2), 0);
    EXPECT_EQ(s.pairsMode.get(), 0);
    click();
    screen.selectPair(1, 2);
    EXPECT_EQ(s.pairsMode.get(), 2);
}
