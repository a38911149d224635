// The main screen's front panel against its commands: menu commands, the key table, the tab menus
// opened through the layer's menu, the pending actions, the screen capture.

#include "tests/shell/MainFrameFixture.h"
#include "tests/ui/UiTestSupport.h"

#include "shell/CMainFrame.h"
#include "shell/MainScreenInput.h"
#include "shell/commands/CommandIds.h"
#include "screens/panels/PanelConnection.h"
#include "screens/panels/PanelDefineConnection.h"
#include "screens/panels/PanelWireOrder.h"
#include "resources/dialogs/jobdb/JobDbTemplates.h"
#include "resources/dialogs/panels/ConnectionTemplates.h"
#include "resources/dialogs/system/SystemTemplates.h"
#include "ui/ScreenLayout.h"
#include "ui/ShellSettings.h"
#include "ui/ShellValues.h"

#include "core/util/AccessCodes.h"
#include "jobdb/JobDatabase.h"

#include "platform/base/DebugOutput.h"
#include "platform/base/DeviceFileSystem.h"
#include "platform/base/Messages.h"
#include "platform/gui/KeyInjector.h"
#include "platform/gui/PopupMenu.h"
#include "platform/gui/ScriptedModalRunner.h"
#include "platform/gui/Surface.h"

#include <QTimer>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Pictures for a person to look at, only where VORNE_TEST_OUT names a folder (never the checkout).
void shoot(const std::string& name) {
    const char* dir = std::getenv("VORNE_TEST_OUT");
    if (dir && *dir) plat::Surface::savePng(guitest::outPath(name));
}

class MainScreenInputTest : public MainFrameTest<plat::ScriptedModalRunner> {
protected:
    MainScreenInputTest() : MainFrameTest("vorne_input_") {}
    void SetUp() override {
        MainFrameTest::SetUp();
        main().hooks().exit = [this] { ++exits; };
    }
    MainScreen& main() { return frame.mainScreen(); }
    plat::LResult send(std::uint32_t m, plat::WParam w = 0, plat::LParam l = 0) {
        return plat::sendMessage(plat::mainWindow(), m, w, l);
    }
    void key(int code) { send(plat::WM_APP_KEY, static_cast<plat::WParam>(code), 1); }
    TestScreenBase* screen(ScreenCatalogue::Screen s) { return &main().screen(s); }
    Panel* panel(ScreenCatalogue::Panel p) { return &main().panel(p); }
    void settle() { guitest::pumpFor(50); }

    int exits = 0;
};

TEST_F(MainScreenInputTest, MenuCommandsSwitchScreensAndPanels) {
    send(plat::WM_COMMAND, cmd::ManualFdr);
    EXPECT_EQ(main().currentScreen(), screen(ScreenCatalogue::ManualFdr));
    send(plat::WM_COMMAND, cmd::ConfigLineBias);
    EXPECT_EQ(main().currentPanel(), panel(ScreenCatalogue::LineBias));
    // A calibration mode is cleared only when the screen really changes.
    ShellSettings& s = ShellSettings::instance();
    s.fdrCalibrationMode.set(1, 1);
    send(plat::WM_COMMAND, cmd::ManualFdr);
    EXPECT_EQ(s.fdrCalibrationMode.get(), 1);
    // A stage item selects the sequence screen and the stage, and asks for the Sequence page.
    send(plat::WM_COMMAND, cmd::StageOpenCircuitNljd);
    EXPECT_EQ(main().currentScreen(), screen(ScreenCatalogue::SeqNljd));
    EXPECT_EQ(s.currentStage.get(), 3);
    EXPECT_EQ(s.selectedStage.get(), 3);
    settle();
    EXPECT_EQ(main().currentPanel(), panel(ScreenCatalogue::Sequence));
    // While a test runs the stage items are refused.
    s.testRunning.set(1, 0);
    send(plat::WM_COMMAND, cmd::StageOnHookDmm);
    EXPECT_EQ(main().currentScreen(), screen(ScreenCatalogue::SeqNljd));
    s.testRunning.set(0, 0);
    s.dmmCalibrationMode.set(1, 1);
    send(plat::WM_COMMAND, cmd::ManualDmm);
    EXPECT_EQ(main().currentScreen(), screen(ScreenCatalogue::ManualDmm));
    EXPECT_EQ(s.dmmCalibrationMode.get(), 0);
}

TEST_F(MainScreenInputTest, LayoutCommandsAndTheExitMarker) {
    send(plat::WM_COMMAND, cmd::Layout3);
    EXPECT_EQ(ScreenLayout::instance().getLayout(), 2u);
    EXPECT_FALSE(main().commands().isEnabled(cmd::Layout3));
    send(plat::WM_COMMAND, cmd::Layout2);
    settle();
    EXPECT_EQ(ScreenLayout::instance().getLayout(), 1u);
    EXPECT_EQ(exits, 0);
    send(plat::WM_COMMAND, cmd::Layout1);
    send(plat::WM_COMMAND, cmd::Layout2, cmd::kExitMarker);
    ASSERT_TRUE(guitest::pumpUntil([this] { return exits == 1; }));
    EXPECT_EQ(ScreenLayout::instance().getLayout(), 1u);
    send(plat::WM_COMMAND, cmd::Layout1);
}

// The connection panels are the real ones, and their buttons lead from one to the other.
TEST_F(MainScreenInputTest, ConnectionPanelsLeadToEachOther) {
    send(plat::WM_COMMAND, cmd::ConfigConnections);
    auto* connection = dynamic_cast<PanelConnection*>(main().currentPanel());
    ASSERT_NE(connection, nullptr);
    settle();
    shoot("main_panel_connection.png");
    connection->onCommand(ConnectionTemplates::kDefineId, plat::BN_CLICKED);
    ASSERT_TRUE(guitest::pumpUntil([this] { return main().currentPanel() == panel(ScreenCatalogue::DefineConnection); }));
    auto* define = dynamic_cast<PanelDefineConnection*>(main().currentPanel());
    ASSERT_NE(define, nullptr);
    settle();
    shoot("main_panel_define_connection.png");
    define->onCommand(ConnectionTemplates::kConnectionsId, plat::BN_CLICKED);
    ASSERT_TRUE(guitest::pumpUntil([this] { return main().currentPanel() == panel(ScreenCatalogue::Connection); }));
    // The wire order has no menu item; it is asked for by its id.
    send(plat::WM_APP_SHOW, 0, 148);
    auto* order = dynamic_cast<PanelWireOrder*>(main().currentPanel());
    ASSERT_NE(order, nullptr);
    settle();
    shoot("main_panel_wire_order.png");
    order->onCommand(ConnectionTemplates::kDefineId, plat::BN_CLICKED);
    ASSERT_TRUE(guitest::pumpUntil([this] { return main().currentPanel() == panel(ScreenCatalogue::DefineConnection); }));
}

TEST_F(MainScreenInputTest, KeyTableConfigKeysPowerAndCalibrationPrompt) {
    key(13); // Config Audio through the pending action
    ASSERT_TRUE(guitest::pumpUntil([this] { return main().currentPanel() == panel(ScreenCatalogue::Audio); }));
    key(15);
    ASSERT_TRUE(guitest::pumpUntil([this] { return main().currentPanel() == panel(ScreenCatalogue::Connection); }));
    // Power (key 50): the power-off dialog opens; No leaves everything running.
    runner.pushResult(plat::IDCANCEL);
    key(50);
    ASSERT_TRUE(guitest::pumpUntil([this] { return !runner.templatesSeen().empty(); }));
    EXPECT_EQ(runner.templatesSeen().back(), SystemTemplates::kPowerOff);
    settle();
    EXPECT_EQ(exits, 0);
    EXPECT_EQ(main().currentScreen(), screen(ScreenCatalogue::ManualDmm));
    // Calibrate FDR: Yes sets the calibration mode and shows the manual FDR screen.
    runner.pushResult(plat::IDOK);
    ShellSettings::instance().fdrCalibrationMode.set(0, 1);
    send(plat::WM_COMMAND, cmd::CalibrateFdr);
    EXPECT_EQ(runner.templatesSeen().back(), SystemTemplates::kFdrCalibrationPrompt);
    EXPECT_EQ(ShellSettings::instance().fdrCalibrationMode.get(), 1);
    EXPECT_EQ(main().currentScreen(), screen(ScreenCatalogue::ManualFdr));
}

// Power off confirmed: the device would go dark, so the running test is stopped, the screen left and
// the program ended.
TEST_F(MainScreenInputTest, PowerOffConfirmedStopsTheTestAndEndsTheProgram) {
    ShellSettings::instance().testRunning.set(1, 0);
    runner.pushResult(plat::IDOK);
    key(50);
    ASSERT_TRUE(guitest::pumpUntil([this] { return exits == 1; }));
    EXPECT_EQ(runner.templatesSeen().back(), SystemTemplates::kPowerOff);
    EXPECT_EQ(ShellSettings::instance().testRunning.get(), 0) << "the test was stopped";
    EXPECT_EQ(main().currentScreen(), nullptr) << "the screen was left";
}

// A question takes only keys pressed after it appeared. The keys come as the SMC reader posts them
// (WM_APP+4 to the main window); each question is held open a while to see whether a key answers it.
TEST_F(MainScreenInputTest, KeysPressedBeforeAQuestionAppearedNeverAnswerIt) {
    const auto post = [](std::initializer_list<int> keys) {
        for (int k : keys) plat::postMessage(plat::mainWindow(), plat::WM_APP_KEY, static_cast<plat::WParam>(k), 1);
    };
    int held = 0;
    const auto unanswered = [&](plat::Dialog& d) {
        guitest::pumpFor(300);
        EXPECT_FALSE(d.ended()) << "template " << d.templateId() << " was answered by a key pressed before it";
        ++held;
        return plat::IDCANCEL;
    };
    constexpr int kEnter = 19, kPower = 50, kDown = 27;

    // Power and Enter pressed together: the Enter came before the question.
    runner.push(unanswered);
    post({kPower, kEnter});
    ASSERT_TRUE(guitest::pumpUntil([&] { return held == 1; }, 10000)) << runner.templatesSeen().size();
    EXPECT_EQ(runner.templatesSeen().back(), SystemTemplates::kPowerOff);

    // System > Calibrate FDR chosen by Enter with a second Enter right behind: the prompt stays; an Enter
    // pressed once it is up answers Yes.
    ShellSettings::instance().fdrCalibrationMode.set(0, 1);
    runner.push([&](plat::Dialog& d) {
        guitest::pumpFor(300);
        EXPECT_FALSE(d.ended()) << "the second Enter answered the prompt";
        post({kEnter});
        EXPECT_TRUE(guitest::pumpUntil([&] { return d.ended(); }, 5000));
        ++held;
        return d.result();
    });
    post({37, kDown, kDown, kDown, kDown, kEnter, kEnter});
    ASSERT_TRUE(guitest::pumpUntil([&] { return held == 2; }, 10000));
    EXPECT_EQ(runner.templatesSeen().back(), SystemTemplates::kFdrCalibrationPrompt);
    EXPECT_EQ(ShellSettings::instance().fdrCalibrationMode.get(), 1);
    ShellSettings::instance().fdrCalibrationMode.set(0, 1);
}

TEST_F(MainScreenInputTest, EachTabOpensItsMenuAndAChoiceActs) {
    // Tab 36 (Config): the first entry "Audio" chosen with Enter shows the Audio panel.
    for (int tab : {32, 33, 34, 36, 37}) {
        bool seen = false;
        QTimer::singleShot(150, [&seen, tab] {
            seen = plat::PopupMenu::activeTracker() != nullptr;
            shoot("menu_tab_" + std::to_string(tab) + ".png");
            plat::KeyInjector::inject(plat::KeyInjector::VK_ESCAPE);
        });
        key(tab);
        EXPECT_TRUE(seen) << tab;
        settle();
    }
    QTimer::singleShot(150, [] {
        plat::KeyInjector::inject(plat::KeyInjector::VK_DOWN);
        plat::KeyInjector::inject(plat::KeyInjector::VK_RETURN);
    });
    key(36);
    settle();
    EXPECT_EQ(main().currentPanel(), panel(ScreenCatalogue::Audio));
    // Tab 35 toggles the display options and the status buttons.
    key(35);
    ASSERT_TRUE(guitest::pumpUntil([this] { return main().currentPanel() == panel(ScreenCatalogue::DisplayOptions); }));
}

// Whoever presses a tab key learns from the log whether its menu opens: a tab pressed while a pop-up is
// open goes nowhere, and the log says so and why; one pressed with nothing open says its menu opens.
TEST_F(MainScreenInputTest, ATabKeyIsLoggedAsTakenOrDroppedWithTheReason) {
    std::mutex mutex;
    std::vector<std::string> lines;
    plat::DebugOutput::setSink([&](std::string_view line) {
        std::lock_guard lock(mutex);
        lines.emplace_back(line);
    });
    struct SinkBack {
        ~SinkBack() { plat::DebugOutput::resetSink(); }
    } sinkBack;
    const auto logged = [&](const std::string& text) {
        std::lock_guard lock(mutex);
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(text) != std::string::npos; });
    };
    constexpr int kJobTab = 32, kPower = 50;
    bool heldOpen = false;
    runner.push([&](plat::Dialog&) {
        key(kJobTab);
        heldOpen = true;
        return plat::IDCANCEL;
    });
    key(kPower);
    ASSERT_TRUE(guitest::pumpUntil([&] { return heldOpen; }));
    EXPECT_TRUE(logged("FrontPanelInput key 32 dropped: dialog " +
                       std::to_string(SystemTemplates::kPowerOff) + " is open"));
    EXPECT_FALSE(logged("key 32 taken"));

    QTimer::singleShot(150, [] { plat::KeyInjector::inject(plat::KeyInjector::VK_ESCAPE); });
    key(kJobTab);
    EXPECT_TRUE(logged("FrontPanelInput key 32 taken: its menu opens"));
    // A key with no action of its own, with nothing open to take it, is dropped with a word too.
    key(18);
    EXPECT_TRUE(logged("FrontPanelInput key 18 dropped: no window took it and it has no action of its own"));
}

TEST_F(MainScreenInputTest, CaptureKeysWriteTheScreenAsBmpOrShowTheErrorColour) {
    // The combination of the access-code table (38, 39).
    key(38);
    key(39);
    const std::string name = input->capture().lastName();
    ASSERT_FALSE(name.empty());
    ASSERT_TRUE(guitest::pumpUntil([this] { return input->capture().waitDone(0); }, 10000));
    std::filesystem::path host;
    ASSERT_TRUE(fs->toHost(name, host).ok());
    ASSERT_TRUE(std::filesystem::exists(host)) << name;
    EXPECT_EQ(std::filesystem::file_size(host), 1440054u);
    // Two captures in one second keep both pictures.
    key(38);
    key(39);
    ASSERT_TRUE(guitest::pumpUntil([this] { return input->capture().waitDone(0); }, 10000));
    EXPECT_NE(input->capture().lastName(), name);
    // Without the USB folder: no file, the error colour for a while.
    std::filesystem::remove_all(root / "USB");
    // Watched on the capture's own thread as each colour is set: a UI thread held up past the colour's
    // time would read the idle one after it.
    struct Watch : Observer {
        std::atomic<bool> sawNoUsb{false};
        ScreenCapture* capture = nullptr;
        void update(std::int32_t) override {
            if (capture->statusValue().get() == ScreenCapture::kNoUsb) sawNoUsb = true;
        }
    } watch;
    watch.capture = &input->capture();
    input->capture().statusValue().attach(&watch, 30, 0);
    key(38);
    key(39);
    ASSERT_TRUE(guitest::pumpUntil([this] { return input->capture().waitDone(0); }, 10000));
    input->capture().statusValue().detach(&watch);
    EXPECT_TRUE(watch.sawNoUsb.load());
    EXPECT_EQ(input->capture().statusValue().get(), ScreenCapture::kIdle);
}

} // namespace

// Keys only: Job Notes from the Job tab; Tab then Escape close it (the Tab leaves the note box first),
// and the Job tab opens its menu again afterwards.
TEST_F(MainScreenInputTest, JobNotesClosesWithTabThenEscape) {
    std::filesystem::create_directories(root / "CF");
    ASSERT_EQ(jobdb::JobDatabase::instance().create("\\CF\\notes.VRN", 0), 1);
    constexpr int kJobTab = 32, kDown = 27, kEnter = 19, kTab = 30, kEscape = 17;
    const auto post = [](std::initializer_list<int> keys) {
        for (int k : keys) plat::postMessage(plat::mainWindow(), plat::WM_APP_KEY, static_cast<plat::WParam>(k), 1);
    };
    int result = 0;
    runner.push([&](plat::Dialog& d) {
        post({kTab, kEscape}); // pressed once the notes are up
        QTimer safety;         // only if the keys never close it
        safety.setSingleShot(true);
        QObject::connect(&safety, &QTimer::timeout, [&d] { d.endDialog(99); });
        safety.start(10000);
        result = plat::ScriptedModalRunner::runLoop()(d);
        return result;
    });
    post({kJobTab, kDown, kDown, kDown, kDown, kEnter});
    ASSERT_TRUE(guitest::pumpUntil([&] { return result != 0; }, 15000));
    EXPECT_EQ(runner.templatesSeen().back(), JobDbTemplates::kJobNotes);
    EXPECT_EQ(result, plat::IDCANCEL);

    const unsigned menus = plat::PopupMenu::trackCount();
    post({kJobTab, kEscape});
    ASSERT_TRUE(guitest::pumpUntil(
        [&] { return plat::PopupMenu::trackCount() != menus && plat::PopupMenu::activeTracker() == nullptr; }));
    jobdb::JobDatabase::instance().close();
}
