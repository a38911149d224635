#include "core/boards/smc/PowerStatus.h"
#include "core/boards/smc/SmcClock.h"
#include "core/boards/smc/SmcDataBlock.h"
#include "core/boards/smc/SmcSerialNumbers.h"
#include "core/boards/smc/Volume.h"

#include "platform/base/DeviceClock.h"

#include "tests/core/boards/ModelTestSupport.h"

#include <gtest/gtest.h>

#include <future>

namespace {

using boards_test::CountingObserver;
using boards_test::feed;
using testlinks::Bytes;
using SmcLink = testlinks::CapturingLink<SmcComm>;

TEST(Volume, MuteKeepsTheLevelAndUnmutesWithOneNotification) {
    SmcLink link;
    Volume volume(link);
    CountingObserver seen;
    volume.attach(&seen, 1, 0);
    struct Step {
        std::uint8_t reply;
        std::uint8_t level;
        bool muted;
        int notifications; // so far
    };
    const Step steps[] = {
        {5, 5, false, 1}, {5, 5, false, 1}, // unchanged: nothing
        {0, 5, true, 2},                    // muted, level kept
        {0, 5, true, 2},                    // 0 while muted changes nothing
        {5, 5, false, 3},                   // unmuted at the same level: one notification
        {0, 5, true, 4},  {7, 7, false, 5}, // unmuted at a new level: still one
    };
    for (const Step& s : steps) {
        feed(link, "SM", Volume::kQueryCommand, {s.reply});
        EXPECT_EQ(volume.get(), s.level) << int(s.reply);
        EXPECT_EQ(volume.isMuted(), s.muted) << int(s.reply);
        EXPECT_EQ(seen.count.load(), s.notifications) << int(s.reply);
    }
    volume.detach(&seen);
}

TEST(Volume, SilenceIsAnsweredByTheMutedReply) {
    SmcLink link;
    Volume volume(link);
    feed(link, "SM", 28, {9});
    auto silenced = std::async(std::launch::async, [&] { return volume.silence(3, nullptr); });
    while (link.sent().empty())
        std::this_thread::yield();
    feed(link, "SM", 28, {0});
    EXPECT_EQ(silenced.get(), 1);
    EXPECT_EQ(link.sent().front(), testlinks::frame("SM", 28, {0}));
    EXPECT_TRUE(volume.isMuted());
}

// The level asked (what a run gives back, what a key steps from) is the newest ask's until a reply
// shows the board holding it, and then the board's own, which follows the board's own buttons.
TEST(Volume, TheLevelAskedIsTheNewestAsksUntilTheBoardHoldsItThenTheBoards) {
    SmcLink link;
    Volume volume(link);
    struct Step {
        int ask;   // a new ask of this level first (-1: none)
        int reply; // then a reply reporting this level (-1: none)
        std::uint8_t asked;
    };
    const Step steps[] = {
        {-1, 20, 20}, // no ask yet: the board's
        {35, -1, 35}, // asked, not sent yet
        {-1, 20, 35}, // a reply of the old level: still on its way
        {-1, 35, 35}, // taken
        {-1, 50, 50}, // the board's own buttons
        {0, -1, 0},   // mute asked
        {-1, 0, 0},   {-1, 44, 44},
    };
    for (const Step& s : steps) {
        if (s.ask >= 0) volume.newAsk(static_cast<std::uint8_t>(s.ask));
        if (s.reply >= 0) feed(link, "SM", Volume::kQueryCommand, {static_cast<std::uint8_t>(s.reply)});
        EXPECT_EQ(volume.asked(), s.asked) << "ask " << s.ask << ", reply " << s.reply;
    }
}

TEST(PowerStatus, AllZeroReplyGivesFlags64AndLevelsGoThroughTheFilter) {
    SmcLink link;
    PowerStatus power(link);
    CountingObserver seen;
    power.attach(&seen, 1, 0);
    std::uint8_t flags = 0, level = 0, third = 0;
    std::uint16_t value = 0;

    feed(link, "SM", 3, {9, 9, 0, 0, 0, 0, 0});
    power.getStatus(&flags, &level, &third, &value);
    EXPECT_EQ(flags, 64);
    EXPECT_EQ(seen.count.load(), 1);

    const std::uint8_t levels[] = {50, 20, 21, 22};
    const std::uint8_t stored[] = {50, 50, 50, 22};
    for (int i = 0; i < 4; ++i) {
        feed(link, "SM", 3, {0, 0, 1, levels[i], 7, 0x10, 0x04});
        power.getStatus(&flags, &level, &third, &value);
        EXPECT_EQ(level, stored[i]) << i;
    }
    EXPECT_EQ(flags, 1);
    EXPECT_EQ(third, 7);
    EXPECT_EQ(value, 0x1004);
    // First full reply changes flags, level, third and value (one notification); 20 and 21 are held
    // back (none); 22 is taken (one).
    EXPECT_EQ(seen.count.load(), 3);

    feed(link, "SM", 3, {0, 0, 1, 22}); // too short: waiters only
    power.getStatus(nullptr, &level, nullptr, nullptr);
    EXPECT_EQ(level, 22);
    power.detach(&seen);
}

// Before the first full record the stored zeros are no reading: a short reply does not count.
TEST(PowerStatus, ReportedOnlyOnceAFullRecordCame) {
    SmcLink link;
    PowerStatus power(link);
    EXPECT_FALSE(power.reported());
    feed(link, "SM", 3, {0, 0, 1, 22});
    EXPECT_FALSE(power.reported());
    feed(link, "SM", 3, {0, 0, 1, 22, 7, 0x10, 0x04});
    EXPECT_TRUE(power.reported());
}

TEST(SmcClock, ValidRepliesSetTheDeviceClockOnlyWhenTheTimeChanged) {
    SmcLink link;
    plat::DeviceClock deviceClock;
    deviceClock.setHostClock([] { return std::int64_t{1'700'000'000'000}; });
    SmcClock clock(link, deviceClock);
    CountingObserver seen;
    clock.attach(&seen, 1, 0);

    feed(link, "SM", 43, {0x56, 0x34, 0x25, 0x03, 0x28, 0x02, 0x24}); // hour 25 reads as 0
    plat::SystemTime t = clock.time();
    EXPECT_EQ(t.wYear, 2024);
    EXPECT_EQ(t.wMonth, 2);
    EXPECT_EQ(t.wDay, 28);
    EXPECT_EQ(t.wHour, 0);
    EXPECT_EQ(t.wMinute, 34);
    EXPECT_EQ(t.wSecond, 56);
    plat::SystemTime local = deviceClock.getLocalTime();
    EXPECT_EQ(local.wYear, 2024);
    EXPECT_EQ(local.wDay, 28);
    EXPECT_EQ(local.wHour, 0);
    EXPECT_EQ(local.wMinute, 34);
    EXPECT_EQ(seen.count.load(), 1);

    const std::int64_t offset = deviceClock.offsetMs();
    feed(link, "SM", 42, {0x56, 0x34, 0x25, 0x03, 0x28, 0x02, 0x24}); // same time: nothing
    EXPECT_EQ(seen.count.load(), 1);
    EXPECT_EQ(deviceClock.offsetMs(), offset);

    for (const Bytes& bad : {Bytes{0x5A, 0x34, 0x12, 0x03, 0x28, 0x02, 0x24}, // digit above 9
                             Bytes{0x00, 0x00, 0x12, 0x03, 0x30, 0x02, 0x24}, // 30 February
                             Bytes{0x00, 0x00, 0x12, 0x03, 0x31, 0x06, 0x24}}) {
        feed(link, "SM", 43, bad);
        EXPECT_EQ(clock.time(), t);
        EXPECT_EQ(deviceClock.offsetMs(), offset);
    }
    EXPECT_EQ(seen.count.load(), 1);
    clock.detach(&seen);
}

TEST(SmcClock, SetSendsBcdAndRefusesImpossibleDates) {
    SmcLink link;
    plat::DeviceClock deviceClock;
    SmcClock clock(link, deviceClock);
    EXPECT_EQ(clock.set(24, 2, 30, 5, 12, 0, 0, 0, nullptr), 0);
    EXPECT_EQ(clock.set(100, 1, 1, 1, 0, 0, 0, 0, nullptr), 0);
    EXPECT_TRUE(link.sent().empty());
    EXPECT_EQ(clock.set(26, 12, 31, 4, 23, 59, 58, 0, nullptr), 1);
    ASSERT_EQ(link.sent().size(), 1u);
    EXPECT_EQ(link.sent()[0], testlinks::frame("SM", 42, {0x58, 0x59, 0x23, 0x04, 0x31, 0x12, 0x26}));
}

TEST(SmcSerialNumbers, BlocksOutsideTheImageAreRefusedButReleaseTheWaiter) {
    SmcLink link;
    SmcSerialNumbers eeprom(link);
    CountingObserver seen;
    eeprom.attach(&seen, 1, 0);
    EXPECT_EQ(eeprom.readBlock(0, 0, 1, nullptr), 0);
    EXPECT_EQ(eeprom.readBlock(0, 256, 1, nullptr), 0); // the count is one byte on the wire
    EXPECT_EQ(eeprom.readBlock(250, 7, 1, nullptr), 0);
    EXPECT_TRUE(link.sent().empty());

    // A reply for address 0x00FF (below the EEPROM window) wakes the request, which does not match.
    auto read = std::async(std::launch::async, [&] { return eeprom.readBlock(0, 4, 1, nullptr); });
    while (link.sent().empty())
        std::this_thread::yield();
    EXPECT_EQ(link.sent()[0], testlinks::frame("SM", 67, {0x01, 0x00, 4}));
    feed(link, "SM", 67, {0x00, 0xFF, 1, 2, 3, 4});
    EXPECT_EQ(read.get(), 0);
    EXPECT_EQ(link.sent().size(), 2u);
    EXPECT_EQ(seen.count.load(), 0);

    feed(link, "SM", 67, {0x01, 252, 0x00, 0x01, 0xE2, 0x40}); // serial number 123456 at 252
    std::uint32_t offset = 0, count = 0;
    eeprom.lastBlock(&offset, &count);
    EXPECT_EQ(offset, 252u);
    EXPECT_EQ(count, 4u);
    EXPECT_EQ(eeprom.serialFromImage(), 123456u);
    std::uint8_t buffer[4] = {};
    EXPECT_TRUE(eeprom.copy(252, 4, buffer));
    EXPECT_FALSE(eeprom.copy(253, 4, buffer));
    EXPECT_EQ(seen.count.load(), 1);
    feed(link, "SM", 67, {0x01, 254, 1, 2, 3}); // beyond the image: refused
    eeprom.lastBlock(&offset, nullptr);
    EXPECT_EQ(offset, 252u);
    eeprom.detach(&seen);
}

TEST(SmcDataBlock, KeepsOneToTwoHundredFiftySixBytes) {
    SmcLink link;
    SmcDataBlock block(link);
    feed(link, "SM", 31, {1, 2, 3});
    std::uint16_t length = 0;
    block.copyData(&length, nullptr);
    EXPECT_EQ(length, 3);
    std::uint8_t out[256] = {};
    block.copyData(&length, out);
    EXPECT_EQ(out[2], 3);
    length = 9;
    block.copyData(&length, nullptr); // nothing
    EXPECT_EQ(length, 9);
    EXPECT_EQ(block.request(0, nullptr), 1);
    EXPECT_EQ(link.sent().back(), testlinks::frame("SM", 31, {}));
}

} // namespace
