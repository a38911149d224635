// The running application's decoder install (WM_APP+18) against the simulator in this process: while
// the install parks the boards, uploads and puts them back, the front panel's Start (from the SMC, as
// the operator presses it) and a screen chosen from the menu do not reach the screen whose test it
// stopped, and the installer says to wait; once it has ended, Start runs the test again. The front
// panel's Enter mid-upload leaves the install to run to its end.

#include "tests/core/boards/DeviceRootFixture.h"
#include "tests/shell/AppOnSimulator.h"

#include "passes/classify/ClassifyPass.h"
#include "screens/manual/classify/DlgManualClassify.h"
#include "screens/system/DlgInstallDecoder.h"
#include "shell/CMainFrame.h"
#include "shell/MainScreen.h"
#include "shell/commands/CommandIds.h"
#include "ui/DlgPopup.h"
#include "ui/TestRunScreen.h"

#include "core/boards/smc/Volume.h"
#include "core/model/BoardScheduler.h"
#include "platform/base/DebugOutput.h"
#include "platform/base/Event.h"

#include <QTimer>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <string>
#include <vector>

namespace {

class DecoderInstallInApp : public AppOnSimulator {
protected:
    void SetUp() override {
        AppOnSimulator::SetUp();
        if (HasFatalFailure()) return;
        manualSettings();
        ShellSettings::instance().continuousMode.set(1, 0); // the run goes on until it is stopped
        plat::DebugOutput::setSink([this](std::string_view line) {
            std::lock_guard lock(logMutex);
            logged.emplace_back(line);
        });
    }
    void TearDown() override {
        plat::DebugOutput::resetSink();
        AppOnSimulator::TearDown();
    }
    bool loggedLine(const std::string& part) {
        std::lock_guard lock(logMutex);
        for (const std::string& line : logged)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
    static bool running() { return ShellSettings::instance().testRunning.get() != 0; }
    // One phone system's decoder of the given size on the device, and the table built from it.
    static ::testing::AssertionResult oneDecoder(std::size_t bytes) {
        const std::vector<std::uint8_t> decoder = boards_test::decoderBytes(2, 6, bytes);
        if (!plat::DeviceFileSystem::current()
                 ->writeFile("\\kzo\\f1024052.ngx", decoder.data(), decoder.size())
                 .ok())
            return ::testing::AssertionFailure() << "the decoder was not written";
        PhoneSystemTable& table = Device::instance().phoneSystems;
        table.build();
        if (table.count() != 1) return ::testing::AssertionFailure() << table.count() << " phone systems";
        return ::testing::AssertionSuccess();
    }

    std::mutex logMutex;
    std::vector<std::string> logged;
};

} // namespace

TEST_F(DecoderInstallInApp, NoStartAndNoScreenChangeReachTheStoppedScreenUntilTheInstallEnds) {
    ASSERT_TRUE(startToMainScreen()) << startup.getLog();
    MainScreen& main = app.frame()->mainScreen();
    TestScreenBase* const stopped = main.currentScreen();
    ASSERT_NE(dynamic_cast<TestRunScreen*>(stopped), nullptr);
    ASSERT_TRUE(oneDecoder(2 * 1024));
    PhoneSystemTable& table = Device::instance().phoneSystems;
    ASSERT_TRUE(selectPair(4, 5));
    ASSERT_TRUE(simulator.pressKey(TestRunScreen::kStartKey));
    ASSERT_TRUE(guitest::pumpUntil(running, 30000)) << "Start runs the test";

    // The line of board work held by earlier work: the install's park waits behind it while the
    // operator presses Start and chooses another screen.
    plat::Event release(plat::Event::Reset::Manual, false);
    BoardScheduler::Job hold;
    hold.owner = &release;
    hold.work = [&release](plat::Event* cancel) {
        return plat::Event::waitAny(&release, cancel, 60000) == 0;
    };
    BoardScheduler::instance().post(std::move(hold));

    bool pressed = false, runDuringInstall = false, screenChanged = false, installerSeen = false,
         told = false;
    std::chrono::steady_clock::time_point sentAt;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (!main.installingDecoder()) return;
        runDuringInstall |= running();
        screenChanged |= main.currentScreen() != stopped;
        installerSeen |= DlgPopup::activePopup() != nullptr;
        if (auto* installer = dynamic_cast<DlgInstallDecoder*>(DlgPopup::activePopup()))
            told |= installer->itemText(DlgInstallDecoder::kNoteId) == DlgInstallDecoder::kWaitText;
        if (!pressed) {
            pressed = true;
            sentAt = std::chrono::steady_clock::now();
            EXPECT_TRUE(simulator.pressKey(TestRunScreen::kStartKey));
            main.postMessage(plat::WM_COMMAND, cmd::ManualClassify, 0);
            return;
        }
        // The park goes on once both have been dealt with (or have taken effect, which fails below).
        const bool dealt = (loggedLine("Start refused") || runDuringInstall) &&
                           (loggedLine("screen change refused") || screenChanged);
        if (!release.isSet() &&
            (dealt || std::chrono::steady_clock::now() - sentAt > std::chrono::seconds(60)))
            release.set();
    });
    ticker.start(10);

    main.sendMessage(plat::WM_APP_INSTALL_DECODER, 0, reinterpret_cast<plat::LParam>(table.entryAt(0)));
    ticker.stop();
    release.set();

    EXPECT_FALSE(main.installingDecoder());
    EXPECT_TRUE(pressed);
    EXPECT_TRUE(installerSeen) << "the installer ran";
    EXPECT_FALSE(runDuringInstall) << "Start reached the stopped screen during the install";
    EXPECT_FALSE(screenChanged) << "the screen changed during the install";
    EXPECT_TRUE(told) << "nothing on the screen said to wait";
    EXPECT_EQ(main.currentScreen(), stopped);
    EXPECT_FALSE(running());
    EXPECT_EQ(simulator.pbx().uploadedDecoder().size(), 2u * 1024u);

    // The install over, Start reaches the screen again.
    ASSERT_TRUE(simulator.pressKey(TestRunScreen::kStartKey));
    EXPECT_TRUE(guitest::pumpUntil(running, 30000));
    ASSERT_TRUE(simulator.pressKey(TestRunScreen::kStartKey));
    EXPECT_TRUE(guitest::pumpUntil([] { return !running(); }, 30000));
}

// The front panel's Enter (from the SMC, as the operator presses it) mid-upload: the installer says to
// wait and the install runs to its end: the PBX board held (0) and let run (128), its new system
// reported and taken.
TEST_F(DecoderInstallInApp, EnterMidUploadLeavesTheInstallToRunToItsEnd) {
    ASSERT_TRUE(startToMainScreen()) << startup.getLog();
    MainScreen& main = app.frame()->mainScreen();
    ASSERT_TRUE(oneDecoder(12 * 1024));
    PhoneSystemTable& table = Device::instance().phoneSystems;
    // Mid-upload for sure: the PBX board does not answer the first block, which is sent again and
    // again, until the installer has dealt with Enter.
    simulator.pbx().setSilent(true);
    const std::size_t before = simulator.frameLog().entries().size();
    const auto blocksSent = [this, before] {
        const auto entries = simulator.frameLog().entries();
        return std::count_if(entries.begin() + static_cast<std::ptrdiff_t>(before), entries.end(),
                             [](const sim::FrameLogEntry& e) {
                                 return e.board == "PBX" && e.code == 30 &&
                                        e.direction == sim::FrameLogEntry::Direction::ToBoard;
                             });
    };

    constexpr int kEnterKey = 19;
    bool pressed = false, told = false;
    std::chrono::steady_clock::time_point pressedAt;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        auto* installer = dynamic_cast<DlgInstallDecoder*>(DlgPopup::activePopup());
        if (!installer) return;
        told |= installer->itemText(DlgInstallDecoder::kNoteId) == DlgInstallDecoder::kWaitText;
        if (!pressed && blocksSent() >= 2) {
            pressed = true;
            pressedAt = std::chrono::steady_clock::now();
            EXPECT_TRUE(simulator.pressKey(kEnterKey));
        }
        if (pressed && (told || installer->ended() ||
                        std::chrono::steady_clock::now() - pressedAt > std::chrono::seconds(30)))
            simulator.pbx().setSilent(false);
    });
    ticker.start(10);
    main.sendMessage(plat::WM_APP_INSTALL_DECODER, 0, reinterpret_cast<plat::LParam>(table.entryAt(0)));
    ticker.stop();

    EXPECT_TRUE(pressed);
    EXPECT_TRUE(told) << "nothing on the screen said to wait";
    EXPECT_TRUE(loggedLine("OK refused"));
    std::vector<std::uint8_t> resetBytes;
    const auto entries = simulator.frameLog().entries();
    for (std::size_t i = before; i < entries.size(); ++i)
        if (entries[i].board == "AUC" && entries[i].code == 60 &&
            entries[i].direction == sim::FrameLogEntry::Direction::ToBoard && !entries[i].head.empty())
            resetBytes.push_back(entries[i].head[0]);
    EXPECT_EQ(resetBytes, (std::vector<std::uint8_t>{0x00, 0x80}));
    EXPECT_EQ(simulator.pbx().phoneSystem(), (std::array<std::uint8_t, 3>{2, 6, 0}));
    ASSERT_NE(table.current(), nullptr);
    EXPECT_EQ(table.current()->longName(), "Avaya Definity Console302");
}

// The install stops a run that silenced the speaker; the run's put-back of the level goes to an SMC that
// answers none of its tries. The install's park is the newer ask: its mute goes without waiting for the
// put-back's tries to end, and no level of the put-back goes after it.
TEST_F(DecoderInstallInApp, TheParksMuteDoesNotWaitBehindTheStoppedRunsPutBackOfTheLevel) {
    ASSERT_TRUE(startToMainScreen()) << startup.getLog();
    MainScreen& main = app.frame()->mainScreen();
    ASSERT_TRUE(oneDecoder(2 * 1024));
    PhoneSystemTable& table = Device::instance().phoneSystems;
    // The pair classification's run silences an audible speaker and puts its level back as it ends.
    main.postMessage(plat::WM_COMMAND, cmd::ManualClassify, 0);
    ASSERT_TRUE(guitest::pumpUntil([&] { return dynamic_cast<DlgManualClassify*>(main.currentScreen()); }));
    ASSERT_FALSE(simulator.smc().muted());
    ASSERT_TRUE(simulator.pressKey(TestRunScreen::kStartKey));
    ASSERT_TRUE(guitest::pumpUntil(running, 30000)) << "Start runs the test";
    ASSERT_TRUE(guitest::pumpUntil([this] { return simulator.smc().muted(); }, 30000)) << "the run silences";
    const std::size_t before = simulator.frameLog().entries().size();

    // Every level but 0 goes unanswered; the first one is held until the installer shows, from which
    // on the park goes.
    plat::Event installerShown(plat::Event::Reset::Manual, false);
    const auto answering = simulator.smc().setHandler(
        Volume::kSetCommand, [&](std::uint8_t code, sim::Board::Data data) -> std::optional<sim::Reply> {
            if (data.empty()) return std::nullopt;
            if (data[0] != 0) {
                installerShown.wait(30000);
                return std::nullopt;
            }
            simulator.smc().setState(code, {0});
            return sim::Reply{code, simulator.smc().state(code)};
        });
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (dynamic_cast<DlgInstallDecoder*>(DlgPopup::activePopup())) installerShown.set();
    });
    ticker.start(10);
    main.sendMessage(plat::WM_APP_INSTALL_DECODER, 0, reinterpret_cast<plat::LParam>(table.entryAt(0)));
    ticker.stop();
    installerShown.set();
    simulator.smc().setHandler(Volume::kSetCommand, answering);

    std::vector<int> levels; // the speaker levels sent from the install on
    const auto entries = simulator.frameLog().entries();
    for (std::size_t i = before; i < entries.size(); ++i)
        if (entries[i].board == "SMC" && entries[i].code == Volume::kSetCommand &&
            entries[i].direction == sim::FrameLogEntry::Direction::ToBoard && !entries[i].head.empty())
            levels.push_back(entries[i].head[0]);
    std::string sent;
    for (int level : levels)
        sent += " " + std::to_string(level);
    const auto mute = std::find(levels.begin(), levels.end(), 0);
    ASSERT_NE(mute, levels.end()) << "the park did not mute; levels sent:" << sent;
    const long putBackSends = ClassifyPass::kRestoreTries + 1;
    const auto putBackTries = std::count_if(levels.begin(), mute, [](int level) { return level != 0; });
    EXPECT_GE(putBackTries, 1) << "the run put nothing back; levels sent:" << sent;
    EXPECT_LT(putBackTries, putBackSends)
        << "the mute waited behind the put-back's tries; levels sent:" << sent;
    EXPECT_TRUE(std::all_of(mute, levels.end(), [](int level) { return level == 0; }))
        << "a level of the put-back went after the park's mute; levels sent:" << sent;
    EXPECT_TRUE(simulator.smc().muted());
}
