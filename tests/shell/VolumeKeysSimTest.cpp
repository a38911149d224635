// The front panel's volume keys in the running application, against the simulator in this process, with
// the SMC board silent (the keys come as its reader posts them): a volume key's level goes from a request
// queue, so the next key is taken while the board is still tried; once it answers again a try left
// reaches it.

#include "tests/shell/AppOnSimulator.h"

#include "shell/CMainFrame.h"
#include "shell/FrontPanelInput.h"
#include "shell/MainScreen.h"

#include "core/boards/smc/Volume.h"
#include "core/model/BoardScheduler.h"
#include "core/startup/Device.h"
#include "platform/base/Messages.h"
#include "sim/SmcBoard.h"

#include <algorithm>
#include <cstddef>
#include <thread>
#include <vector>

namespace {

class VolumeKeysOnSimulator : public AppOnSimulator {
protected:
    // A front-panel key as the SMC reader hands it to the main window.
    static void pressKey(int code) {
        plat::postMessage(plat::mainWindow(), plat::WM_APP_KEY, static_cast<plat::WParam>(code), 1);
    }
    // The volume levels sent to the SMC board so far.
    std::size_t volumeSets() {
        std::size_t n = 0;
        for (const sim::FrameLogEntry& e : simulator.frameLog().entries())
            n += e.board == "SMC" && e.direction == sim::FrameLogEntry::Direction::ToBoard &&
                 e.code == Volume::kSetCommand;
        return n;
    }
};

} // namespace

TEST_F(VolumeKeysOnSimulator, WithTheSmcSilentTheNextKeyIsTakenWhileTheVolumeIsTried) {
    ASSERT_TRUE(startToMainScreen()) << startup.getLog();
    MainScreen& main = app.frame()->mainScreen();
    Panel* const audio = &main.panel(ScreenCatalogue::Audio);
    ASSERT_NE(main.currentPanel(), audio);
    ASSERT_FALSE(Device::instance().volume.isMuted());

    simulator.smc().setSilent(true);
    const std::size_t sets = volumeSets();
    pressKey(47); // mute
    ASSERT_TRUE(guitest::pumpUntil([&] { return volumeSets() > sets; })) << "the key asked the board";
    pressKey(13); // Config Audio
    ASSERT_TRUE(guitest::pumpUntil([&] { return main.currentPanel() == audio; })) << "the next key is taken";
    EXPECT_LT(volumeSets() - sets, static_cast<std::size_t>(FrontPanelInput::kMaxVolumeTries))
        << "while the board is still tried";
    EXPECT_FALSE(simulator.smc().muted());

    // The board answers again: one of the tries left reaches it, and the speaker is muted.
    simulator.smc().setSilent(false);
    EXPECT_TRUE(guitest::pumpUntil(
        [&] { return simulator.smc().muted() && Device::instance().volume.isMuted(); }, 60000));
}

// The SMC's line is held (a set-up tried, a value told again) and an older level is still tried on a
// silent SMC (a run's body setting it directly) when the key is pressed: the key's level leaves at
// once, no frame of the older level follows it, and the key's level is what the board ends with.
TEST_F(VolumeKeysOnSimulator, AKeysLevelLeavesAtOnceWhateverHoldsTheSmcsLine) {
    ASSERT_TRUE(startToMainScreen()) << startup.getLog();
    constexpr std::uint8_t kOlder = 20;
    auto levels = [&] {
        std::vector<std::uint8_t> sent;
        for (const sim::FrameLogEntry& e : simulator.frameLog().entries())
            if (e.board == "SMC" && e.direction == sim::FrameLogEntry::Direction::ToBoard &&
                e.code == Volume::kSetCommand && !e.head.empty())
                sent.push_back(e.head[0]);
        return sent;
    };
    plat::Event lineFree;
    BoardScheduler::instance().post({this,
                                     [&](plat::Event* cancel) {
                                         plat::Event::waitAny(&lineFree, cancel, plat::kInfinite);
                                         return 1;
                                     },
                                     {}, 0, plat::kInfinite, BoardLines::kSmc});
    simulator.smc().setSilent(true);
    std::thread body([] { Device::instance().volume.set(kOlder, 50, nullptr); });
    ASSERT_TRUE(guitest::pumpUntil([&] {
        const auto sent = levels();
        return std::find(sent.begin(), sent.end(), kOlder) != sent.end();
    }));
    // Levels sent before the key (the screen's own set-up may have muted) are not the key's.
    const std::size_t beforeKey = levels().size();
    pressKey(47); // mute
    ASSERT_TRUE(guitest::pumpUntil([&] {
        const auto sent = levels();
        return sent.size() > beforeKey && sent.back() == 0;
    })) << "the key's level waited";
    EXPECT_FALSE(lineFree.isSet());
    body.join(); // the older level's tries end with the key's ask
    simulator.smc().setSilent(false);
    lineFree.set();
    EXPECT_TRUE(guitest::pumpUntil(
        [&] { return simulator.smc().muted() && Device::instance().volume.isMuted(); }, 60000));
    const auto sent = levels();
    const auto key = std::find(sent.begin() + static_cast<std::ptrdiff_t>(beforeKey), sent.end(), std::uint8_t{0});
    EXPECT_EQ(std::find(key, sent.end(), kOlder), sent.end()) << "the older level went after the key's";
}
