#include "core/boards/smc/AudioSource.h"
#include "core/boards/smc/Backlight.h"
#include "core/boards/smc/FrontPanelKey.h"
#include "core/boards/smc/PowerOffCommand.h"
#include "core/boards/smc/PowerStatus.h"
#include "core/boards/smc/RotaryKnob.h"
#include "core/boards/smc/SenseInputs.h"
#include "core/boards/smc/SmcClock.h"
#include "core/boards/smc/SmcKeepAlive.h"
#include "core/boards/smc/SmcSerialNumbers.h"
#include "core/boards/smc/Volume.h"
#include "core/feature/BoardCommand.h"
#include "core/model/BoardScheduler.h"
#include "core/model/OwedWork.h"

#include "platform/base/DeviceClock.h"
#include "platform/base/Messages.h"
#include "platform/base/Tick.h"

#include "tests/sim_link/SimBoardsFixture.h"

#include <algorithm>
#include <atomic>
#include <random>
#include <vector>

namespace {

using SmcBoardLink = simlink::SimBoards;

TEST_F(SmcBoardLink, KnobStepsInBurstsArriveWithTheSameSum) {
    RotaryKnob knob(smc);
    const auto links = openLinksInBody();
    std::int64_t taken = 0;
    int messages = 0;
    onMessage = [&](std::uint32_t message, plat::WParam) {
        if (message != plat::WM_APP_KNOB) return;
        ++messages;
        taken += knob.takeSteps();
    };
    std::mt19937 random(5);
    std::uniform_int_distribution<int> step(-40, 40);
    std::uniform_int_distribution<int> burst(1, 60);
    std::int64_t turned = 0;
    for (int sent = 0; sent < 1000;) {
        const int n = std::min(burst(random), 1000 - sent);
        for (int i = 0; i < n; ++i, ++sent) {
            int s = step(random);
            if (s == 0) s = 1;
            ASSERT_TRUE(sim.turnKnob(s));
            turned += s;
        }
        ui.pump();
    }
    // The accumulator runs against the knob: a step of +s takes s away. Nothing is left waiting for
    // another turn: the last messages bring in every step.
    EXPECT_TRUE(ui.pumpUntil([&] { return taken == -turned; }, 60000)) << taken << " of " << -turned;
    EXPECT_GT(messages, 0);
    EXPECT_EQ(knob.takeSteps(), 0);
}

TEST_F(SmcBoardLink, KeyReachesTheMainWindowWhileTheBacklightRequestIsPending) {
    Backlight backlight(smc);
    FrontPanelKey keys(smc, backlight);
    sim.smc().setState(32, {0});
    // A board that does not answer the backlight keeps the key handler's request waiting.
    sim.smc().setHandler(
        32, [](std::uint8_t, sim::Board::Data) -> std::optional<sim::Reply> { return std::nullopt; });
    const auto links = openLinksInBody();
    std::vector<plat::WParam> pressed;
    std::vector<bool> pendingAtPress;
    onMessage = [&](std::uint32_t message, plat::WParam w) {
        if (message != plat::WM_APP_KEY) return;
        pressed.push_back(w);
        pendingAtPress.push_back(!keys.waitWakeDone(0));
    };
    ASSERT_TRUE(sim.pressKey(0x85));
    ASSERT_TRUE(ui.pumpUntil([&] { return pressed.size() == 1; }, 60000));
    ASSERT_TRUE(sim.pressKey(33));
    ASSERT_TRUE(ui.pumpUntil([&] { return pressed.size() == 2; }, 60000));
    EXPECT_EQ(pressed, (std::vector<plat::WParam>{5, 33}));
    EXPECT_EQ(pendingAtPress, (std::vector<bool>{true, true}));
    EXPECT_EQ(keys.wakeRequests(), 1u);
    EXPECT_TRUE(keys.waitWakeDone(5000));
    EXPECT_GE(framesTo("SMC", 32), 1u);

    // With the backlight on, a key sends no request.
    sim.smc().setHandler(32, nullptr);
    sim.smc().setState(32, {40});
    ASSERT_EQ(backlight.query(2, nullptr), 1);
    ASSERT_TRUE(sim.pressKey(34));
    ASSERT_TRUE(ui.pumpUntil([&] { return pressed.size() == 3; }, 60000));
    EXPECT_EQ(keys.wakeRequests(), 1u);
}

TEST_F(SmcBoardLink, SettingsClockPowerEepromAndPowerOff) {
    AudioSource source(smc);
    Volume volume(smc);
    Backlight backlight(smc);
    plat::DeviceClock deviceClock;
    SmcClock clock(smc, deviceClock);
    PowerStatus power(smc);
    SmcSerialNumbers eeprom(smc);
    PowerOffCommand powerOff(smc);
    std::array<std::uint8_t, 256> image{};
    image[252] = 0x00, image[253] = 0x01, image[254] = 0x86, image[255] = 0xA0; // 100000
    sim.smc().setEeprom(image);
    sim.smc().setPowerStatus(0x01, 80, 3, 4100);
    const auto links = openLinksInBody();

    EXPECT_EQ(source.set(2, 2, nullptr), 1);
    EXPECT_EQ(sim.smc().audioSource(), 2);
    EXPECT_EQ(backlight.set(30, 2, nullptr), 1);
    EXPECT_EQ(sim.smc().backlight(), 30);
    EXPECT_EQ(volume.set(7, 2, nullptr), 1);
    EXPECT_EQ(volume.silence(2, nullptr), 1);
    EXPECT_TRUE(volume.isMuted());
    EXPECT_TRUE(sim.smc().muted());
    EXPECT_EQ(volume.get(), 7);
    EXPECT_EQ(volume.set(4, 2, nullptr), 1);
    EXPECT_FALSE(volume.isMuted());

    // The set is echoed with the board's time, which the device clock then shows.
    ASSERT_EQ(clock.set(27, 3, 14, 0, 15, 9, 26, 2, nullptr), 1);
    ASSERT_TRUE(eventually([&] { return clock.time().wYear == 2027; }));
    const plat::SystemTime local = deviceClock.getLocalTime();
    EXPECT_EQ(local.wYear, 2027);
    EXPECT_EQ(local.wMonth, 3);
    EXPECT_EQ(local.wDay, 14);
    EXPECT_EQ(local.wHour, 15);

    ASSERT_EQ(power.query(2, nullptr), 1);
    std::uint8_t flags = 0, level = 0;
    power.getStatus(&flags, &level, nullptr, nullptr);
    EXPECT_EQ(flags, 1);
    EXPECT_EQ(level, 80);
    // A draining battery: a big drop is believed on its third reading in a row.
    sim.smc().setPowerStatus(0x01, 60, 3, 4100);
    ASSERT_EQ(power.query(2, nullptr), 1);
    power.getStatus(nullptr, &level, nullptr, nullptr);
    EXPECT_EQ(level, 80);
    // The battery drains well below: readings that follow each other, none low enough to be taken at
    // once (a timed drain could run down to the last levels on a slow machine).
    sim.smc().setPowerStatus(0x01, 30, 3, 4100);
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(power.query(2, nullptr), 1);
        power.getStatus(nullptr, &level, nullptr, nullptr);
        EXPECT_EQ(level, 80);
    }
    ASSERT_EQ(power.query(2, nullptr), 1);
    power.getStatus(nullptr, &level, nullptr, nullptr);
    EXPECT_LT(level, 60);
    EXPECT_EQ(level, sim.smc().batteryLevel());

    ASSERT_EQ(eeprom.readBlock(252, 4, 2, nullptr), 1);
    EXPECT_EQ(eeprom.serialFromImage(), 100000u);
    const std::uint8_t bytes[3] = {7, 8, 9};
    ASSERT_EQ(eeprom.writeBlock(10, 3, bytes, 2, nullptr), 1);
    EXPECT_EQ(sim.smc().eeprom()[11], 8);

    EXPECT_EQ(powerOff.execute(2, nullptr), 1);
    EXPECT_TRUE(eventually([&] { return framesTo("SMC", 38) == 1; }));
}

TEST_F(SmcBoardLink, KeepAliveAsksForPowerAndSenseOnceTheBoardIsQuiet) {
    PowerStatus power(smc);
    SenseInputs sense(smc);
    SmcKeepAlive keepAlive(smc, power, sense, 20, 100);
    sim.smc().setSenseInputs({1, 2, 3, 4, 5, 6, 7, 8});
    const auto links = openLinksInBody();
    ASSERT_EQ(keepAlive.start(nullptr, 0, 0), 1);
    EXPECT_TRUE(
        eventually([&] { return sense.value(SenseInputs::kHeadphone) == 8 && framesTo("SMC", 3) >= 2; }));
    EXPECT_EQ(sense.value(SenseInputs::kMicrophone), 7);
    keepAlive.stop(3000);
    EXPECT_GE(keepAlive.rounds(), 2u);
}

// A speaker level owed to the SMC is told again once the board is heard, and the board drops that try
// (a reply lost); a run then sets a newer level directly while the older one's tries are still on the
// board's line. The board takes the older level's frames only until it has seen the newer one: had the
// older one's next try followed the newer set, it would end on the board. The order is forced: the older
// level's own frames have all reached the board before it is heard again, and the tries of the level
// told again after its first wait, at the link, until the newer set has begun.
TEST_F(SmcBoardLink, ANewerLevelSetWhileAnOlderOneIsToldAgainEndsOnTheBoard) {
    constexpr std::uint8_t kOlder = 26, kNewer = 40;
    Volume volume(smc);
    BoardScheduler lines;
    std::atomic<std::uint32_t> heard{0};
    OwedWork owed([&](BoardLines::Line) { return heard.load(); }, lines, 20);
    volume.oweTo(owed, BoardLines::kSmc);
    const auto links = openLinksInBody();
    sim.smc().setSilent(true);
    ASSERT_NE(volume.set(kOlder, 1, nullptr), 1);
    ASSERT_TRUE(owed.owes(BoardLines::kSmc, &volume, ByteBoardModel::kOwedKind));
    // Its last send is not waited for: the board has it before it answers again.
    ASSERT_TRUE(eventually([&] { return framesTo("SMC", Volume::kSetCommand) == 2; }));

    plat::Event olderToldAgain(plat::Event::Reset::Manual, false);
    plat::Event newerBegun(plat::Event::Reset::Manual, false);
    std::atomic<bool> newerSeen{false};
    std::atomic<int> olderTries{0};
    const simlink::ScopedHandler board(
        sim.smc(), Volume::kSetCommand,
        [&](std::uint8_t code, sim::Board::Data data) -> std::optional<sim::Reply> {
            if (!data.empty() && data[0] == kOlder && !newerSeen.load()) {
                olderToldAgain.set();
                return std::nullopt;
            }
            if (!data.empty() && data[0] == kNewer) newerSeen = true;
            if (!data.empty()) sim.smc().setState(code, {data[0]});
            return sim::Reply{code, sim.smc().state(code)};
        });
    smc.setGate([&](std::uint8_t command, std::size_t length, const std::uint8_t* data) {
        if (command == Volume::kSetCommand && length >= 1 && data[0] == kOlder && ++olderTries > 1)
            newerBegun.wait(20000);
    });
    struct GateGone {
        simlink::GatedSmcLink& link;
        ~GateGone() { link.setGate({}); }
    } gateGone{smc};
    sim.smc().setSilent(false);
    // The board heard again on the link too: the tries of the two levels do not make it silent anew, so
    // each gets its reply windows whatever the machine's load.
    ASSERT_EQ(volume.query(BoardCommand::kRunTries, nullptr), 1);
    heard = std::max<std::uint32_t>(plat::tickCount(), 1);
    ASSERT_TRUE(olderToldAgain.wait(20000)) << "the older level was not told again";
    newerBegun.set();
    EXPECT_EQ(volume.set(kNewer, 3, nullptr), 1);
    ASSERT_TRUE(lines.waitIdle(20000));
    EXPECT_EQ(sim.smc().state(Volume::kSetCommand), sim::Board::Bytes{kNewer});
    EXPECT_EQ(volume.get(), kNewer);
    EXPECT_FALSE(owed.owes(BoardLines::kSmc, &volume, ByteBoardModel::kOwedKind));
    owed.stop();
}

} // namespace
