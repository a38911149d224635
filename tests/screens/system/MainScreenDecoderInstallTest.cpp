// The main screen's decoder install (WM_APP+18) against the simulator: the test stopped, the boards
// parked, the installer, the PBX board asked again and the boards brought back, in that order, while
// the UI thread keeps turning.

#include "tests/screens/system/SimDeviceFixture.h"

#include "screens/system/DlgInstallDecoder.h"
#include "shell/CMainFrame.h"
#include "shell/PlaceholderScreen.h"
#include "shell/StartupControl.h"
#include "ui/DlgPopup.h"
#include "ui/ShellSettings.h"

#include "platform/gui/ScriptedModalRunner.h"

#include <QTimer>

namespace {

struct NoStartup : StartupControl {
    bool start(plat::Hwnd) override { return true; }
    void stop(std::uint32_t) override {}
    std::string getLog() const override { return {}; }
    void setAbort() override {}
    bool finished() const override { return false; }
    void appendLog(const std::string&) override {}
};

// A screen whose test stops when the main window says so; it notes how many frames had gone out then.
struct StoppingScreen : PlaceholderScreen {
    StoppingScreen(plat::Window* parent, std::function<std::size_t()> frames)
        : PlaceholderScreen(ScreenCatalogue::screens()[ScreenCatalogue::ManualFdr], parent),
          frames_(std::move(frames)) {}
    plat::LResult windowProc(std::uint32_t m, plat::WParam w, plat::LParam l) override {
        if (m == plat::WM_APP_NOTIFY && w == 2) {
            ++stops;
            framesAtStop = frames_();
            ShellSettings::instance().testRunning.set(0, 1);
            return 0;
        }
        return PlaceholderScreen::windowProc(m, w, l);
    }
    int stops = 0;
    std::size_t framesAtStop = 0;

private:
    std::function<std::size_t()> frames_;
};

class MainScreenInstall : public dialogs_test::SimDeviceTest {
protected:
    void SetUp() override {
        SimDeviceTest::SetUp();
        ASSERT_TRUE(frame.create(0));
    }
    void TearDown() override {
        if (frame.exists()) frame.destroy();
        SimDeviceTest::TearDown();
    }
    MainScreen& main() { return frame.mainScreen(); }
    plat::LParam entryOf(const std::string& decoderFile) {
        PhoneSystemTable& table = device().phoneSystems;
        for (int i = 0; i < table.count(); ++i)
            if (table.entryAt(i)->decoderFile() == decoderFile)
                return reinterpret_cast<plat::LParam>(table.entryAt(i));
        return 0;
    }
    NoStartup startup;
    CMainFrame frame{startup};
};

TEST_F(MainScreenInstall, BoardsParkedInstalledAskedAndRestoredInOrderWhileTheUiTurns) {
    writeDevice("\\kzo\\f1024052.ngx", boards_test::decoderBytes(2, 6, 2 * 1024));
    device().phoneSystems.build();
    // The speaker on the line audio, the front end on a pair-A mode, both pairs' modes remembered.
    ASSERT_EQ(device().audioSource.set(std::uint8_t{1}, 2, nullptr), 1);
    ASSERT_EQ(device().modeSelect.setMode(0xC5, 40, 2, nullptr), 1);
    device().modeSelect.saveMode(0xC1, 20);
    device().modeSelect.saveMode(0x81, 30);
    // Slow SMC replies: the parking takes a while, and the UI must keep turning through it.
    sim::FaultSettings slow;
    slow.delayMs = 150;
    sim.setFaults(sim::Port::Com6, slow);

    StoppingScreen screen(&main(), [this] { return logSize(); });
    ASSERT_EQ(main().switchScreen(&screen), 1);
    ShellSettings::instance().testRunning.set(1, 0);
    const std::size_t before = logSize();

    const plat::LParam entry = entryOf("f1024052.ngx");
    plat::ScriptedModalRunner runner;
    sim::Board::Bytes parkedSource, parkedMode;
    bool parkedMuted = false;
    runner.push([&](plat::Dialog& d) {
        // The installer shows from the park on: the boards are parked once the first block goes.
        EXPECT_TRUE(guitest::pumpUntil([this] { return framesTo("PBX", 30) > 0; }, 30000));
        parkedSource = sim.smc().state(26);
        parkedMode = sim.analog().state(36);
        parkedMuted = sim.smc().muted();
        // A second request while this one runs is refused: two loaders would mix their blocks.
        plat::sendMessage(plat::mainWindow(), plat::WM_APP_INSTALL_DECODER, 0, entry);
        return plat::ScriptedModalRunner::runLoop()(d);
    });
    // The UI turns while the boards are parked (no block sent yet) and put back (the loader ended).
    int ticksParking = 0, ticksRestoring = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (!main().installingDecoder()) return;
        auto* installer = dynamic_cast<DlgInstallDecoder*>(DlgPopup::activePopup());
        if (!installer) return;
        if (framesTo("PBX", 30) == 0)
            ++ticksParking;
        else if (installer->loader().waitDone(0))
            ++ticksRestoring;
    });
    ticker.start(10);

    plat::sendMessage(plat::mainWindow(), plat::WM_APP_INSTALL_DECODER, 0, entry);
    ticker.stop();

    EXPECT_FALSE(main().installingDecoder());
    EXPECT_EQ(screen.stops, 1);
    EXPECT_EQ(screen.framesAtStop, before); // the test stopped before any board was touched
    EXPECT_EQ(runner.templatesSeen(), std::vector<int>{DlgInstallDecoder::kTemplateId});
    EXPECT_EQ(runner.unscripted(), 0);
    EXPECT_GT(ticksParking, 0);
    EXPECT_GT(ticksRestoring, 0);

    const std::vector<std::string> expected = {"SMC 26", "AUC 36", "SMC 28", // parked
                                               "PBX 30", "PBX 30", "AUC 60", "AUC 60",
                                               "PBX 17", "PBX 23", "PBX 20", // the installer
                                               "PBX 17", "PBX 21", "PBX 23", // asked again
                                               "SMC 26", "AUC 36"};          // brought back
    EXPECT_EQ(requestsOnce(before), expected);
    EXPECT_EQ(parkedSource, (sim::Board::Bytes{0}));
    EXPECT_EQ(parkedMode, (sim::Board::Bytes{0x85, 40}));
    EXPECT_TRUE(parkedMuted);
    EXPECT_EQ(sim.smc().state(26), (sim::Board::Bytes{1}));
    EXPECT_EQ(sim.analog().state(36), (sim::Board::Bytes{0xC1, 20})); // pair A's: the source was 1
    EXPECT_EQ(sim.pbx().uploadedDecoder().size(), 2u * 1024u);
    main().switchScreen(nullptr);
}

// A pending action asked mid-upload (a front-panel command, Power Off): Power Off goes over the
// installer at once, since the program ends with it; any other action waits for the install's end,
// and the installer says to wait. The install runs to its end either way.
TEST_F(MainScreenInstall, PowerOffGoesOverTheInstallAndOtherActionsWaitForItsEnd) {
    writeDevice("\\kzo\\f1024052.ngx", boards_test::decoderBytes(2, 6, 6 * 1024));
    device().phoneSystems.build();
    StoppingScreen screen(&main(), [this] { return logSize(); });
    ASSERT_EQ(main().switchScreen(&screen), 1);
    const plat::LParam entry = entryOf("f1024052.ngx");
    const std::uint32_t help = 3u | (7u << 16); // a front-panel command
    for (const std::uint32_t action : {MainScreen::kPowerOffAction, help}) {
        SCOPED_TRACE(action);
        bool ranDuringInstall = false, ran = false;
        main().hooks().pendingAction = [&](std::uint32_t a) {
            EXPECT_EQ(a, action);
            ran = true;
            ranDuringInstall = DlgPopup::activePopup() != nullptr;
        };
        std::string note;
        plat::ScriptedModalRunner runner;
        // Mid-upload for sure: the PBX board does not answer the first block, which is sent again and
        // again, until the action has been dealt with.
        sim.pbx().setSilent(true);
        const std::size_t blocks = framesTo("PBX", 30);
        runner.push([&](plat::Dialog& d) {
            EXPECT_TRUE(guitest::pumpUntil([&] { return framesTo("PBX", 30) >= blocks + 2; }, 20000));
            main().setPendingAction(action);
            main().postMessage(plat::WM_APP_PENDING);
            EXPECT_TRUE(guitest::pumpUntil(
                [&] { return ran || d.ended() || !d.itemText(DlgInstallDecoder::kNoteId).empty(); }, 20000));
            sim.pbx().setSilent(false);
            const int result = plat::ScriptedModalRunner::runLoop()(d);
            note = d.itemText(DlgInstallDecoder::kNoteId);
            return result;
        });
        const std::size_t restarts = framesTo("AUC", 60);
        plat::sendMessage(plat::mainWindow(), plat::WM_APP_INSTALL_DECODER, 0, entry);
        EXPECT_TRUE(guitest::pumpUntil([&] { return ran; }));
        EXPECT_EQ(ranDuringInstall, action == MainScreen::kPowerOffAction);
        EXPECT_EQ(note, action == MainScreen::kPowerOffAction ? "" : DlgInstallDecoder::kWaitText);
        EXPECT_EQ(framesTo("AUC", 60), restarts + 2) << "the PBX board held and let run";
    }
    main().hooks().pendingAction = nullptr;
    main().switchScreen(nullptr);
}

TEST_F(MainScreenInstall, AnEntryTheTableNoLongerHoldsInstallsNothing) {
    writeDevice("\\kzo\\f1024052.ngx", boards_test::decoderBytes(2, 6, 1024));
    device().phoneSystems.build();
    const plat::LParam stale = entryOf("f1024052.ngx");
    ASSERT_NE(stale, 0);
    // An update package took the decoder away and the table was rebuilt: the entry is gone.
    std::filesystem::remove(root / "kzo" / "f1024052.ngx");
    device().phoneSystems.build();
    ASSERT_EQ(device().phoneSystems.count(), 0);

    StoppingScreen screen(&main(), [this] { return logSize(); });
    ASSERT_EQ(main().switchScreen(&screen), 1);
    plat::ScriptedModalRunner runner;
    const std::size_t before = logSize();
    plat::sendMessage(plat::mainWindow(), plat::WM_APP_INSTALL_DECODER, 0, stale);
    EXPECT_EQ(screen.stops, 0);
    EXPECT_TRUE(runner.templatesSeen().empty());
    EXPECT_TRUE(requests(before).empty());
    main().switchScreen(nullptr);
}

} // namespace
