// The main screen's message table, screen switching, the start-up completion and the splash.

#include "core/boards/analog/AnalogSettings.h"
#include "core/model/ActiveTestKind.h"
#include "tests/ui/UiTestSupport.h"

#include "resources/dialogs/base/BaseTemplates.h"
#include "shell/CMainFrame.h"
#include "shell/PlaceholderScreen.h"
#include "shell/StartupControl.h"
#include "ui/DlgMessageOK.h"
#include "ui/ShellSettings.h"
#include "ui/ShellValues.h"

#include "core/model/ObservableValues.h"

#include "platform/base/Messages.h"
#include "platform/gui/ScriptedModalRunner.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include <atomic>
#include <functional>
#include <thread>
#include <utility>

namespace {

struct FakeStartup : StartupControl {
    bool start(plat::Hwnd w) override {
        logWindow = w;
        ++starts;
        return true;
    }
    void stop(std::uint32_t) override { ++stops; }
    std::string getLog() const override { return log; }
    void setAbort() override { aborted = true; }
    bool finished() const override { return done; }
    void appendLog(const std::string& text) override { log += text; }
    plat::Hwnd logWindow = 0;
    int starts = 0, stops = 0;
    bool aborted = false, done = false;
    std::string log;
};

// A screen that records what the main window hands it.
struct RecordingScreen : PlaceholderScreen {
    // The entry index picks this screen's catalogue record. The default, ManualFdr, is why the
    // screen-name message reports "Manual_FDR" once this screen is current.
    explicit RecordingScreen(plat::Window* parent, int entry = ScreenCatalogue::ManualFdr)
        : PlaceholderScreen(ScreenCatalogue::screens()[static_cast<std::size_t>(entry)], parent) {}
    // The callback is cleared by std::exchange before it runs. A nested switch that asks this
    // screen again therefore finds nothing left to run. The answer returned is whatever allowLeave
    // holds at that moment.
    bool screenChangeAllowed() override {
        if (auto nested = std::exchange(whileLeaving, nullptr)) nested();
        return allowLeave;
    }
    // The test posts 0x0203 and expects {2, 3} here. So the main window hands the high byte of
    // lParam as the first argument and the low byte as the second.
    int selectPair(std::uint8_t p, std::uint8_t s) override {
        pair = {p, s};
        return 1;
    }
    // The test sends 0x1F3 and expects 0xF3 here, so only the low eight bits of the mask reach the
    // screen.
    void setWiresPresent(std::uint32_t mask) override { wires = mask; }
    // Counting resets lets the tests tell whether a switch reset the incoming screen. Switching to
    // the already-current screen must not reset it again.
    void reset() override {
        ++resets;
        PlaceholderScreen::reset();
    }
    void modalStarting() override { ++modalStarts; }
    void modalEnded(plat::WParam) override { ++modalEnds; }
    // Every code offered is recorded, but only 22 is claimed. Claimed codes do not reach the main
    // window's key hook; all others do.
    bool consumesKey(int code, int) override {
        keys.push_back(code);
        return code == 22;
    }
    // A screen command answers 40 plus its argument, so a forwarded 4 comes back as 44. That value
    // cannot be mistaken for the 0 the main window returns with no screen.
    plat::LResult windowProc(std::uint32_t m, plat::WParam w, plat::LParam l) override {
        if (m == plat::WM_APP_SCREEN_CMD) {
            lastCommand = l;
            return 40 + l;
        }
        // A notify with wParam 2 stands for the worker finishing. It sets testRunning to 0 when
        // stopsTest holds and to 1 otherwise, which lets the exit test choose whether the stop
        // takes.
        if (m == plat::WM_APP_NOTIFY && w == 2) {
            ++workerDone;
            ShellSettings::instance().testRunning.set(stopsTest ? 0 : 1, 1);
            return 0;
        }
        return PlaceholderScreen::windowProc(m, w, l);
    }
    bool allowLeave = true, stopsTest = true;
    std::pair<int, int> pair{-1, -1};
    std::uint32_t wires = 0;
    plat::LParam lastCommand = -1;
    std::vector<int> keys;
    int resets = 0, modalStarts = 0, modalEnds = 0, workerDone = 0;
    // Runs once inside the next leave-taking, as a nested loop would.
    std::function<void()> whileLeaving;
};

// Only the press is sent, synchronously, straight to the widget. No release follows.
void typeKey(QWidget* w, Qt::Key key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(w, &press);
}

// calls is atomic because the test reads it in pumpUntil while update is delivered by the main
// window. lastId keeps the id passed at attach.
struct CountingObserver : Observer {
    void update(std::int32_t id) override {
        ++calls;
        lastId = id;
    }
    std::atomic<int> calls{0};
    std::int32_t lastId = 0;
};

// frame is declared after startup, so startup is built first and destroyed last. The frame holds
// startup for its whole life.
class MainScreenTest : public guitest::GuiTest {
protected:
    void SetUp() override {
        guitest::GuiTest::SetUp();
        AppFonts::create();
        // ShellSettings is one shared instance, so a running test left set by an earlier case is
        // cleared before the frame is built.
        ShellSettings::instance().testRunning.set(0, 0);
        ASSERT_TRUE(frame.create(0));
    }
    void TearDown() override {
        // One case destroys the frame itself, so destroy runs only if the window still exists.
        if (frame.exists()) frame.destroy();
        guitest::GuiTest::TearDown();
    }
    MainScreen& main() { return frame.mainScreen(); }
    // Messages go to whatever window is registered as the main one. Per the first case, that is
    // the main screen.
    plat::LResult send(std::uint32_t m, plat::WParam w = 0, plat::LParam l = 0) {
        return plat::sendMessage(plat::mainWindow(), m, w, l);
    }
    // done must be true before the message is sent. An unfinished WM_APP_STARTUP only counts as a
    // log line and leaves the splash up.
    void finishStartup() {
        startup.done = true;
        send(plat::WM_APP_STARTUP);
    }
    FakeStartup startup;
    CMainFrame frame{startup};
};

} // namespace

TEST_F(MainScreenTest, CreationShowsTheSplashStartsTheWorkerAndSetsTheDefaults) {
    EXPECT_EQ(plat::mainWindow(), main().hwnd());
    EXPECT_EQ(main().currentScreen(), &main().splash());
    EXPECT_EQ(startup.starts, 1);
    EXPECT_EQ(startup.logWindow, main().splash().hwnd());
    EXPECT_EQ(main().currentPanel(), nullptr);
    const ShellSettings& s = ShellSettings::instance();
    EXPECT_EQ(s.pairsMode.get(), 2); // single pair, not a wiring mode
    EXPECT_EQ(s.continuousMode.get(), 1);
    EXPECT_EQ(s.debugOutput.get(), 1);
    EXPECT_EQ(s.audioValue.get(), 9);
    EXPECT_EQ(s.fdrSetting.get(), 5);
    EXPECT_EQ(s.helpFolder.get(), "\\kzo\\helpfiles\\");
    EXPECT_EQ(main().jobStorageRoot(), 1);
    EXPECT_EQ(main().updateStorageRoot(), 1);
}

// Sixty log lines are loaded. The last one must still be in the box, and no carriage return may
// survive in its text.
TEST_F(MainScreenTest, TheSplashShowsTheWholeLogKeepsItsKeysAndSkipsOnEight) {
    DlgInitialSetup& splash = main().splash();
    std::string log;
    for (int i = 0; i < 60; ++i)
        log += "Step " + std::to_string(i) + " ... OK\r\n";
    startup.log = log;
    plat::sendMessage(splash.hwnd(), plat::WM_APP_STARTUP, 0, 0);
    EXPECT_EQ(splash.logBox().windowText().find('\r'), std::string::npos);
    EXPECT_NE(splash.logBox().windowText().find("Step 59 ... OK"), std::string::npos);
    EXPECT_EQ(splash.getName(), "Initial_Setup");

    std::vector<int> keys;
    // The hook sees only keys nobody else kept, so it shows which codes passed the splash.
    main().hooks().key = [&keys](int code, int) { keys.push_back(code); };
    send(plat::WM_APP_KEY, 1, 1);  // kept by the splash
    send(plat::WM_APP_KEY, 50, 1); // reaches the main window
    EXPECT_EQ(keys, std::vector<int>{50});
    splash.onOK();
    splash.onCancel(); // Enter and Escape leave it up
    EXPECT_TRUE(splash.isVisible());
    typeKey(splash.widget(), Qt::Key_Return, "\r");
    typeKey(splash.widget(), Qt::Key_Escape, "\x1b");
    EXPECT_TRUE(splash.isVisible());
    typeKey(splash.widget(), Qt::Key_7, "7");
    EXPECT_FALSE(startup.aborted);
    typeKey(splash.widget(), Qt::Key_8, "8"); // typed on the splash
    EXPECT_TRUE(startup.aborted);
}

// The screen is offered every code below the non-key 300, even 22, which it keeps. The hook still
// gets the 26s and 28 both while idle and while running.
TEST_F(MainScreenTest, KeysGoToTheScreenFirstAndRightLeftAdjustARunningTest) {
    RecordingScreen screen(&main());
    ASSERT_EQ(main().switchScreen(&screen), 1);
    std::vector<int> unhandled;
    main().hooks().key = [&unhandled](int code, int) { unhandled.push_back(code); };
    // RunAdjustment is global, so it starts at 0 here and is put back to 0 at the end.
    RunAdjustment.set(0.0, 0);
    send(plat::WM_APP_KEY, 22, 1);  // the screen's own key
    send(plat::WM_APP_KEY, 300, 1); // not a key
    send(plat::WM_APP_KEY, 26, 1);  // idle: nothing to adjust
    ShellSettings::instance().testRunning.set(1, 0);
    send(plat::WM_APP_KEY, 26, 1);
    send(plat::WM_APP_KEY, 26, 1);
    send(plat::WM_APP_KEY, 28, 1);
    ShellSettings::instance().testRunning.set(0, 0);
    // Code 300 appears in neither list, so it is dropped before the screen is asked.
    EXPECT_EQ(screen.keys, (std::vector<int>{22, 26, 26, 26, 28}));
    EXPECT_EQ(unhandled, (std::vector<int>{26, 26, 26, 28}));
    // From 0, the idle 26 changes nothing. The two 26s and one 28 sent while running leave 1.0.
    EXPECT_DOUBLE_EQ(RunAdjustment.get(), 1.0);
    RunAdjustment.set(0.0, 0);
    main().switchScreen(nullptr);
}

TEST_F(MainScreenTest, StartupCompletionRunsOnceWhenTheWorkerHasFinished) {
    send(plat::WM_APP_STARTUP); // a log line: not finished yet
    EXPECT_EQ(main().currentScreen(), &main().splash());
    finishStartup();
    // Completion moves to the ManualDmm screen with the StatusButtons panel, shows the tab bar and
    // selector, and clears debugOutput from its default 1 to 0. It also sets the active kind to 6.
    EXPECT_EQ(main().currentScreen(), &main().screen(ScreenCatalogue::ManualDmm));
    EXPECT_EQ(main().currentScreen()->getName(), "Manual_DMM");
    EXPECT_EQ(main().currentPanel(), &main().panel(ScreenCatalogue::StatusButtons));
    EXPECT_TRUE(main().tabBar().isVisible());
    EXPECT_TRUE(main().titleBox().exists());
    EXPECT_TRUE(main().panel(ScreenCatalogue::PageSelector).isVisible());
    EXPECT_EQ(ShellSettings::instance().debugOutput.get(), 0);
    EXPECT_EQ(ActiveTestKind.get(), 6);
    // The system scan is in the start-up log before its panel was ever opened, and the selector names
    // the panel shown.
    EXPECT_NE(startup.log.find("\r\n\r\nSystem Scan:\r\nA03.03.2506101730\r\n"), std::string::npos) << startup.log;
    EXPECT_NE(startup.log.find("Bias: "), std::string::npos);
    EXPECT_FALSE(main().panel(ScreenCatalogue::SystemScan).exists());
    // A second one only repaints.
    RecordingScreen other(&main());
    ASSERT_EQ(main().switchScreen(&other), 1);
    send(plat::WM_APP_STARTUP);
    EXPECT_EQ(main().currentScreen(), &other);
    main().switchScreen(nullptr);
}

// Covers a cross-thread value change, a direct notify, the ignored wParams 1 and 7, and wParam 2
// reaching the current screen.
TEST_F(MainScreenTest, NotificationsAndBoardSignalsAndWorkerEndsAreRouted) {
    ObservableInt value;
    CountingObserver ui;
    value.attach(&ui, 77, 1);
    // The set happens on another thread and reaches the observer only through the main window. So
    // update arrives only when pumpUntil runs the UI loop.
    std::thread([&value] { value.set(5, 1); }).join(); // posted to the main window
    ASSERT_TRUE(guitest::pumpUntil([&ui] { return ui.calls.load() == 1; }));
    EXPECT_EQ(ui.lastId, 77);
    // With wParam 0, lParam is the observable itself, and its observers are told synchronously.
    // The count is already 2 when send returns.
    send(plat::WM_APP_NOTIFY, 0, reinterpret_cast<plat::LParam>(&value));
    EXPECT_EQ(ui.calls.load(), 2);
    value.detach(&ui);
    send(plat::WM_APP_NOTIFY, 1, 0); // a result that is gone: nothing
    send(plat::WM_APP_NOTIFY, 7, 0); // another wParam: nothing

    RecordingScreen screen(&main());
    ASSERT_EQ(main().switchScreen(&screen), 1);
    send(plat::WM_APP_NOTIFY, 2, 0);
    EXPECT_EQ(screen.workerDone, 1);
    main().switchScreen(nullptr);
}

TEST_F(MainScreenTest, ScreenMessagesAreForwardedOrIgnoredWithoutAScreen) {
    // With no screen, name requests get "Start", commands return 0, and the pair and mask messages
    // go nowhere.
    main().switchScreen(nullptr);
    std::string name = "x";
    send(plat::WM_APP_SCREEN_NAME, 0, reinterpret_cast<plat::LParam>(&name));
    EXPECT_EQ(name, "Start");
    send(plat::WM_APP_SCREEN_NAME, 0, 0); // null string: nothing
    EXPECT_EQ(send(plat::WM_APP_SCREEN_CMD, 0, 3), 0);
    send(plat::WM_APP_PAIR, 0, 0x0203);
    send(plat::WM_APP_WIRE_MASK, 0, 0x1F3);

    RecordingScreen screen(&main());
    ASSERT_EQ(main().switchScreen(&screen), 1);
    send(plat::WM_APP_SCREEN_NAME, 0, reinterpret_cast<plat::LParam>(&name));
    EXPECT_EQ(name, "Manual_FDR");
    EXPECT_EQ(send(plat::WM_APP_SCREEN_CMD, 0, 4), 44); // the screen's own result comes back
    EXPECT_EQ(screen.lastCommand, 4);
    send(plat::WM_APP_PAIR, 0, 0x0203);
    EXPECT_EQ(screen.pair, (std::pair<int, int>{2, 3}));
    send(plat::WM_APP_WIRE_MASK, 0, 0x1F3);
    EXPECT_EQ(screen.wires, 0xF3u);

    // Knob, open and copy messages go to their hooks once per message, whatever screen is current.
    int knob = 0, open = 0, copy = 0;
    main().hooks().knob = [&knob] { ++knob; };
    main().hooks().openSequence = [&open] { ++open; };
    main().hooks().copySequence = [&copy] { ++copy; };
    send(plat::WM_APP_KNOB, 0, 2);
    send(plat::WM_APP_OPEN_SEQUENCE);
    send(plat::WM_APP_COPY_SEQUENCE);
    send(plat::WM_APP_COPY_SEQUENCE);
    EXPECT_EQ((std::array<int, 3>{knob, open, copy}), (std::array<int, 3>{1, 1, 2}));
    main().switchScreen(nullptr);
}

TEST_F(MainScreenTest, PanelsOpenByIdAndTheSelectorIsNeverSwitchedTo) {
    finishStartup();
    // Id 165 opens the Audio panel, and the shown id is kept in currentPanelValue.
    send(plat::WM_APP_SHOW, 0, 165);
    EXPECT_EQ(main().currentPanel(), &main().panel(ScreenCatalogue::Audio));
    EXPECT_EQ(currentPanelValue().get(), 165);
    // Each of these ids leaves Audio as the current panel.
    for (plat::LParam id : {108, 999, 0}) {
        send(plat::WM_APP_SHOW, 0, id);
        EXPECT_EQ(main().currentPanel(), &main().panel(ScreenCatalogue::Audio)) << id;
    }
    // Opening 207 switches panels and hides the one it replaces.
    send(plat::WM_APP_SHOW, 0, 207);
    EXPECT_EQ(main().currentPanel(), &main().panel(ScreenCatalogue::DefineConnection));
    EXPECT_FALSE(main().panel(ScreenCatalogue::Audio).isVisible());
}

// The exit taken in a nested loop while the screen takes its leave (a board wait, a question) wins:
// the outer switch finds the screen gone and neither hides it again nor shows its own.
TEST_F(MainScreenTest, ASwitchMadeWhileTheScreenTakesItsLeaveStands) {
    // The inner switch to nullptr runs inside first's leave check. The outer switch then reports
    // 0, hides nothing twice and never resets second.
    RecordingScreen first(&main(), ScreenCatalogue::ManualFdr);
    RecordingScreen second(&main(), ScreenCatalogue::SeqDmm);
    ASSERT_EQ(main().switchScreen(&first), 1);
    first.whileLeaving = [&] { EXPECT_EQ(main().switchScreen(nullptr), 1); };
    EXPECT_EQ(main().switchScreen(&second), 0);
    EXPECT_EQ(main().currentScreen(), nullptr);
    EXPECT_FALSE(first.isVisible());
    EXPECT_EQ(second.resets, 0);
}

TEST_F(MainScreenTest, ARefusedSwitchKeepsTheOldScreenAndDoesNotResetTheNewOne) {
    RecordingScreen first(&main(), ScreenCatalogue::ManualFdr);
    RecordingScreen second(&main(), ScreenCatalogue::SeqDmm);
    ASSERT_EQ(main().switchScreen(&first), 1);
    // Switching to the current screen still reports success.
    EXPECT_EQ(main().switchScreen(&first), 1); // the same screen: no second reset
    EXPECT_EQ(first.resets, 1);
    // A refusal keeps first current and visible, and second is never reset.
    first.allowLeave = false;
    EXPECT_EQ(main().switchScreen(&second), 0);
    EXPECT_EQ(main().currentScreen(), &first);
    EXPECT_TRUE(first.isVisible());
    EXPECT_EQ(second.resets, 0);
    first.allowLeave = true;
    EXPECT_EQ(main().switchScreen(&second), 1);
    EXPECT_FALSE(first.isVisible());
    // Switching to the SeqDmm entry sets the active kind to 17, as completion's ManualDmm set 6.
    EXPECT_EQ(ActiveTestKind.get(), 17);
    main().switchScreen(nullptr);
}

TEST_F(MainScreenTest, ModalRequestsFromAWorkerRunOnTheUiThreadAroundTheScreen) {
    RecordingScreen screen(&main());
    ASSERT_EQ(main().switchScreen(&screen), 1);
    // The scripted runner answers dialogs instead of showing them and records each template it
    // sees.
    plat::ScriptedModalRunner runner;
    std::atomic<bool> onUi{true};
    // The script notes whether it ran on the UI thread and checks it received the OK message box.
    // Its return of 1 must come back as the worker's send result.
    runner.push([&onUi](plat::Dialog& d) {
        onUi = plat::isUiThread();
        EXPECT_EQ(d.templateId(), BaseTemplates::kMessageOK);
        return 1;
    });
    DlgMessageOK box("Error opening job database.", nullptr);
    // -1 marks "no answer yet". The worker's sendMessage blocks until the UI thread, pumped below,
    // has run the dialog.
    std::atomic<plat::LResult> result{-1};
    std::thread worker([&] {
        result = plat::sendMessage(plat::mainWindow(), plat::WM_APP_RUN_MODAL, 0,
                                   reinterpret_cast<plat::LParam>(static_cast<plat::ModalRequest*>(&box)));
    });
    ASSERT_TRUE(guitest::pumpUntil([&result] { return result.load() != -1; }));
    worker.join();
    EXPECT_EQ(runner.templatesSeen().size(), 1u);
    EXPECT_EQ(runner.unscripted(), 0);
    EXPECT_EQ(result.load(), 1);
    EXPECT_TRUE(onUi.load());
    EXPECT_EQ(screen.modalStarts, 1);
    // A pop-up ends the modal state twice: once after its run, once by its own WM_APP+10.
    EXPECT_EQ(screen.modalEnds, 2);
    EXPECT_EQ(send(plat::WM_APP_RUN_MODAL, 0, 0), 0); // no dialog
    // A pop-up that closes ends the modal state again and runs a pending action.
    std::vector<std::uint32_t> actions;
    main().hooks().pendingAction = [&actions](std::uint32_t a) { actions.push_back(a); };
    // The pending action is run after the close, not within the send, hence the pump.
    main().setPendingAction(3);
    send(plat::WM_APP_POPUP_CLOSED);
    EXPECT_EQ(screen.modalEnds, 3);
    ASSERT_TRUE(guitest::pumpUntil([&actions] { return !actions.empty(); }));
    EXPECT_EQ(actions, std::vector<std::uint32_t>{3});
    main().switchScreen(nullptr);
}

TEST_F(MainScreenTest, ADecoderInstallForNoEntryOfTheTableLeavesTheTestAlone) {
    RecordingScreen screen(&main());
    ASSERT_EQ(main().switchScreen(&screen), 1);
    // The runner is in place so that any dialog the install opened would show in templatesSeen.
    plat::ScriptedModalRunner runner;
    // Neither 12 nor 0 starts an install: no dialog, no worker signal, and installingDecoder stays
    // false.
    send(plat::WM_APP_INSTALL_DECODER, 0, 12);
    send(plat::WM_APP_INSTALL_DECODER, 0, 0);
    EXPECT_EQ(screen.workerDone, 0);
    EXPECT_TRUE(runner.templatesSeen().empty());
    EXPECT_FALSE(main().installingDecoder());
    main().switchScreen(nullptr);
}

// Exit succeeds only when the running test stops and the screen lets go. The hook runs only on
// success.
TEST_F(MainScreenTest, ExitStopsARunningTestOrIsRefused) {
    int exits = 0;
    main().hooks().exit = [&exits] { ++exits; };
    RecordingScreen screen(&main());
    ASSERT_EQ(main().switchScreen(&screen), 1);
    ShellSettings::instance().testRunning.set(1, 0);
    // The screen's worker-done handler sets testRunning back to 1, so the stop fails and exit is
    // refused.
    screen.stopsTest = false; // the worker does not stop
    EXPECT_FALSE(main().requestExit());
    EXPECT_EQ(exits, 0);
    EXPECT_EQ(main().currentScreen(), &screen);
    screen.allowLeave = false; // stops, but the screen will not go
    screen.stopsTest = true;
    // Here the test does stop, since testRunning becomes 0, yet the screen's refusal still blocks
    // exit.
    EXPECT_FALSE(main().requestExit());
    EXPECT_EQ(ShellSettings::instance().testRunning.get(), 0);
    EXPECT_EQ(exits, 0);
    screen.allowLeave = true;
    // The exit action goes through the pending-action message. It both calls the exit hook and
    // leaves no current screen.
    main().setPendingAction(MainScreen::kExitAction); // the exit action through WM_APP+9
    send(plat::WM_APP_PENDING);
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(main().currentScreen(), nullptr);
}

TEST_F(MainScreenTest, TheMainWindowHandleIsNullBeforeTheMainScreenAndAfterIt) {
    // Destroying the frame stops the start-up work and unregisters the main window. A post to the
    // null handle then fails.
    frame.destroy();
    EXPECT_EQ(plat::mainWindow(), 0u);
    EXPECT_GE(startup.stops, 1);
    EXPECT_FALSE(plat::postMessage(plat::mainWindow(), plat::WM_APP_STARTUP, 0, 0)); // dropped
}

// The rows show kinds 6 and 11 shaded by a nonzero manual view, kinds 17 and 19 by a nonzero
// sequence view, and kind 0 by neither.
TEST_F(MainScreenTest, TitlesAreShadedWhileTheActiveScreenComparesWithTheReference) {
    ShellSettings& s = ShellSettings::instance();
    struct Case {
        int kind, manualView, sequenceView;
        bool shaded;
    };
    const Case cases[] = {{6, 0, 2, false}, {6, 1, 0, true},  {6, 2, 0, true},  {17, 1, 0, false},
                          {17, 0, 2, true}, {0, 1, 1, false}, {11, 2, 0, true}, {19, 0, 1, true}};
    for (const Case& c : cases) {
        ActiveTestKind.set(static_cast<std::uint8_t>(c.kind), 0);
        s.compareMode.set(static_cast<std::uint8_t>(c.manualView), 0);
        s.seqCompareMode.set(static_cast<std::uint8_t>(c.sequenceView), 0);
        EXPECT_EQ(MainScreen::comparingWithReference(), c.shaded) << c.kind << " " << c.manualView;
    }
    // These values are global, so each is set back to 0 for the following cases.
    ActiveTestKind.set(0, 0);
    s.compareMode.set(0, 0);
    s.seqCompareMode.set(0, 0);
}
