/*
 * Tests AnalogModeSelect's rule for when a board's reply matches a requested mode and level. It
 * also tests the setMode handshake over a capturing link, with replies fed in as "HCA" frames of
 * code 36. A reply that only confirms the request releases setMode without telling observers,
 * while a reply that changes the stored mode notifies them.
 */
#include "core/boards/analog/AnalogModeSelect.h"

#include "tests/core/boards/ModelTestSupport.h"
#include "tests/core/comm/TestLinks.h"

#include <gtest/gtest.h>

#include <thread>

using namespace testlinks;

TEST(AnalogModeSelect, MatchTable) {
    struct {
        std::uint8_t askMode, askLevel, mode, level;
        bool match;
    } cases[] = {
        {0x38, 100, 0x38, 100, true},  {0x38, 100, 0x39, 100, true},  // bit 0 ignored
        {0x39, 100, 0x38, 100, true},  {0x38, 100, 0x38, 101, false}, // level compared
        {0x38, 100, 0xB8, 100, false}, {0xB8, 100, 0xB8, 7, true},    // auto gain: any level
        {0xB8, 100, 0x38, 100, false}, {0xB8, 0, 0xB9, 200, true},    //
        {0x38, 100, 0x78, 100, false}, {0x10, 50, 0x18, 50, false},
    };
    // Bit 0 never matters and all other bits must agree. When the asked mode has bit 7 set, the
    // level is not compared.
    for (const auto& c : cases)
        EXPECT_EQ(AnalogModeSelect::modeMatches(c.askMode, c.askLevel, c.mode, c.level), c.match)
            << int(c.askMode) << "/" << int(c.askLevel) << " vs " << int(c.mode) << "/" << int(c.level);
}

TEST(AnalogModeSelect, IdenticalReplyReleasesTheWaiterSilently) {
    CapturingLink<AnalogPbxComm> link;
    AnalogModeSelect mode(link);
    boards_test::CountingObserver counter;
    mode.attach(&counter, 19, 0);
    auto answer = [&](Bytes data) {
        const Bytes f = frame("HCA", 36, data);
        link.addToCommBuffer(f.data(), f.size());
    };
    answer({0x38, 100});
    EXPECT_EQ(counter.count, 1);
    // setMode waits for the answer, so the reply comes from a second thread once the request shows
    // up in sent().
    std::thread board([&] {
        while (link.sent().empty())
            std::this_thread::yield();
        // 0x39 matches the asked 0x38 but differs from the stored 0x38, so observers are told
        // once.
        answer({0x39, 100});
    });
    EXPECT_EQ(mode.setMode(0x38, 100, 3, nullptr), 1);
    board.join();
    EXPECT_EQ(link.sent()[0], frame("AUH", 36, {0x38, 100}));
    EXPECT_EQ(counter.count, 2);
    // The stored mode is now 0x39, so the same reply again changes nothing.
    std::thread again([&] {
        while (link.sent().size() < 2)
            std::this_thread::yield();
        answer({0x39, 100});
    });
    EXPECT_EQ(mode.setMode(0x39, 100, 3, nullptr), 1);
    again.join();
    EXPECT_EQ(counter.count, 2); // unchanged: nobody told
    mode.detach(&counter);

    // The test expects 0x48 in slot 1 and the level 4, saved with 0x08, in slot 0.
    mode.saveMode(0x48, 3);
    mode.saveMode(0x08, 4);
    std::uint8_t m, l;
    mode.getSavedMode(1, m, l);
    EXPECT_EQ(m, 0x48);
    mode.getSavedMode(0, m, l);
    EXPECT_EQ(l, 4);
}
