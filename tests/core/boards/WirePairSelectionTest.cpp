/*
 * Tests the mapping between wire pairs and the board's relay settings, and the selection built on
 * it. The mapping has two static parts: toRelay and fromRelay. The selection also handles limits
 * and the hardware version, pair modes, and, over a captured link, sending a pair and confirming
 * it from the board's replies. The link tests use a StopCheck whose waits play the board's part by
 * answering each sent frame.
 */
#include "core/boards/analog/WirePairSelection.h"

#include "tests/core/boards/ModelTestSupport.h"
#include "tests/core/comm/TestLinks.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

using namespace testlinks;

namespace {
// Primary wires 0-9, 11 and 12 and secondary wires 0-8 and 10-12 are valid; the pair 10-11 is the
// one extra valid pairing for primary 10.
bool validPrimary(int w) {
    return w <= 9 || w == 11 || w == 12;
}
bool validSecondary(int w) {
    return w <= 8 || (w >= 10 && w <= 12);
}
} // namespace

TEST(WirePairSelection, RelayMappingRoundTripsEveryValidPairAndRefusesTheRest) {
    std::set<std::pair<int, int>> relaysSeen;
    // All 16 x 16 wire numbers are tried. Refused pairs leave both arguments unchanged. Accepted
    // ones map onto relays 0..11 and back to the same pair, except (11, 10), which shares its
    // relays with (10, 11). That gives 145 valid pairs over 144 distinct relay settings.
    for (int p = 0; p <= 15; ++p) {
        for (int s = 0; s <= 15; ++s) {
            std::uint8_t rp = static_cast<std::uint8_t>(p), rs = static_cast<std::uint8_t>(s);
            const bool valid = (validPrimary(p) && validSecondary(s)) || (p == 10 && s == 11);
            SCOPED_TRACE(testing::Message() << p << "," << s);
            ASSERT_EQ(WirePairSelection::toRelay(rp, rs), valid ? 1 : 0);
            if (!valid) {
                EXPECT_EQ(rp, p); // a refusal changes nothing
                EXPECT_EQ(rs, s);
                continue;
            }
            EXPECT_LE(rp, 11);
            EXPECT_LE(rs, 11);
            std::uint8_t wp = rp, ws = rs;
            ASSERT_EQ(WirePairSelection::fromRelay(wp, ws), 1);
            if (p == 11 && s == 10) {
                // The same relays as (10, 11), which is how the board reports them.
                EXPECT_EQ(std::make_pair(int(wp), int(ws)), std::make_pair(10, 11));
                continue;
            }
            EXPECT_EQ(std::make_pair(int(wp), int(ws)), std::make_pair(p, s));
            EXPECT_TRUE(relaysSeen.insert({rp, rs}).second) << "two pairs on one relay setting";
        }
    }
    // Every relay pair 0-11 x 0-11 comes from exactly one wire pair.
    EXPECT_EQ(relaysSeen.size(), 144u);
    // Relay 12 on either side has no wire pair, so fromRelay refuses it.
    std::uint8_t a = 12, b = 3;
    EXPECT_EQ(WirePairSelection::fromRelay(a, b), 0);
    a = 3, b = 12;
    EXPECT_EQ(WirePairSelection::fromRelay(a, b), 0);
}

TEST(WirePairSelection, NamedExamples) {
    std::uint8_t p = 10, s = 11;
    ASSERT_EQ(WirePairSelection::toRelay(p, s), 1);
    EXPECT_EQ(p, 10);
    EXPECT_EQ(s, 9);
    ASSERT_EQ(WirePairSelection::fromRelay(p, s), 1);
    EXPECT_EQ(p, 10);
    EXPECT_EQ(s, 11);
    // Primary 10 pairs only with secondary 11, and secondary 9 pairs with nothing; wire 12 on both
    // sides maps to relays 11 and 11.
    p = 10, s = 3;
    EXPECT_EQ(WirePairSelection::toRelay(p, s), 0);
    p = 3, s = 9;
    EXPECT_EQ(WirePairSelection::toRelay(p, s), 0);
    p = 12, s = 12;
    ASSERT_EQ(WirePairSelection::toRelay(p, s), 1);
    EXPECT_EQ(p, 11);
    EXPECT_EQ(s, 11);
}

TEST(WirePairSelection, LimitsClampAndDecideReachability) {
    CapturingLink<AnalogPbxComm> link;
    WirePairSelection sel(link);
    boards_test::CountingObserver counter;
    sel.attach(&counter, 10, 0);
    std::uint8_t p, s;
    EXPECT_TRUE(sel.isReachable(4, 5)); // reachable before any start-up step
    // A real change notifies observers once and returns 1, while the same pair again returns 0
    // without a notification.
    EXPECT_EQ(sel.setPair(4, 5, 1), 1);
    EXPECT_EQ(counter.count, 1);
    EXPECT_EQ(sel.setPair(4, 5, 1), 0);
    EXPECT_EQ(counter.count, 1);
    // Secondary 12 is beyond the default limit of 11, so the stored secondary becomes 0 even
    // though the call returns 1.
    EXPECT_EQ(sel.setPair(1, 12, 1), 1);
    sel.getPair(p, s);
    EXPECT_EQ(p, 1);
    EXPECT_EQ(s, 0);
    EXPECT_FALSE(sel.isReachable(1, 12));
    EXPECT_FALSE(sel.isReachable(10, 3));

    // Only some hardware letters raise the limit, as 'G' does here. The letters 'E', '?', 0x7F and
    // 0 each drop it back to 11.
    sel.applyHardwareVersion('G');
    EXPECT_EQ(sel.plusHW(), 1u);
    EXPECT_TRUE(sel.isReachable(1, 12));
    for (char letter : {'E', '?', '\x7F', '\0'}) {
        sel.applyHardwareVersion(letter);
        EXPECT_EQ(sel.plusHW(), 0u) << int(letter);
        std::uint8_t lp, ls;
        sel.getLimits(lp, ls);
        EXPECT_EQ(ls, 11);
    }
    sel.detach(&counter);
}

TEST(WirePairSelection, PairModes) {
    CapturingLink<AnalogPbxComm> link;
    WirePairSelection sel(link);
    boards_test::CountingObserver counter;
    sel.attach(&counter, 10, 0);
    std::uint8_t mode, count;
    // Mode 3 is refused without a notification; the default is mode 0 with 28 pairs, and mode 2
    // gives 8.
    EXPECT_EQ(sel.setPairMode(3, 1), 0);
    EXPECT_EQ(counter.count, 0);
    sel.getPairMode(mode, count);
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(count, 28);
    EXPECT_EQ(sel.setPairMode(2, 1), 1);
    EXPECT_EQ(counter.count, 1);
    sel.getPairMode(mode, count);
    EXPECT_EQ(count, 8);
    const PairModeSource& source = sel;
    EXPECT_EQ(source.pairModeForWires(), 2);
    sel.detach(&counter);
}

namespace {
// The worker's waits stand in for the board: after each send the board reports what it was sent,
// unless it is told to answer nothing.
struct BoardInTheWait : StopCheck {
    CapturingLink<AnalogPbxComm>& link;
    bool answer = true;
    int waits = 0;
    std::vector<std::uint32_t> waited;
    explicit BoardInTheWait(CapturingLink<AnalogPbxComm>& l) : link(l) {}
    // Each wait is recorded. The 21st returns true, which stops the worker. Otherwise the newest
    // sent frame is answered with an HCA frame carrying its code, byte 3, and its payload, the
    // bytes from index 6 up to the last byte.
    bool shouldStop(std::uint32_t ms) override {
        waited.push_back(ms);
        if (++waits > 20) return true;
        const auto sent = link.sent();
        if (answer && !sent.empty()) {
            const Bytes& f = sent.back();
            const Bytes reply = frame("HCA", f[3], Bytes(f.begin() + 6, f.end() - 1));
            link.addToCommBuffer(reply.data(), reply.size());
        }
        return false;
    }
};

} // namespace

TEST(WirePairSelectionLink, SyncSendsUntilReportedAndSettlesOnlyAfterAChange) {
    CapturingLink<AnalogPbxComm> link;
    WirePairSelection sel(link);
    BoardInTheWait board(link);
    // The relays for 10-11 are 10 and 9. The worker waits 300 ms for the reply and then settles
    // for the given 1,100 ms, because the pair changed.
    ASSERT_EQ(sel.syncPair(10, 11, board, 1100), 1);
    ASSERT_EQ(link.sent().size(), 1u);
    EXPECT_EQ(link.sent()[0], frame("AUH", 20, {10, 9}));
    EXPECT_EQ(board.waited, (std::vector<std::uint32_t>{300, 1100}));
    std::uint8_t p, s;
    sel.getPair(p, s);
    EXPECT_EQ(p, 10);
    EXPECT_EQ(s, 11);

    board.waited.clear();
    // A pair already selected sends nothing and does not wait at all.
    ASSERT_EQ(sel.syncPair(10, 11, board, 1100), 1); // already selected: nothing sent, no settling
    EXPECT_EQ(link.sent().size(), 1u);
    EXPECT_TRUE(board.waited.empty());
}

TEST(WirePairSelectionLink, UnreachablePairsAreRefusedAtOnce) {
    CapturingLink<AnalogPbxComm> link;
    WirePairSelection sel(link);
    BoardInTheWait board(link);
    // A pair beyond the limit or without a relay setting is refused before anything is sent or
    // waited for.
    EXPECT_EQ(sel.syncPair(1, 12, board, 0), 0); // limit 11
    EXPECT_EQ(sel.syncPair(10, 3, board, 0), 0); // no relay for primary 10 with 3
    EXPECT_TRUE(link.sent().empty());
    EXPECT_TRUE(board.waited.empty());
    // A silent board is resent to until the worker stops.
    board.answer = false;
    // Each wait is preceded by a send, so the 20 waits that return false plus the 21st that stops
    // give 21 frames and a result of 0.
    EXPECT_EQ(sel.syncPair(4, 5, board, 0), 0);
    EXPECT_EQ(link.sent().size(), 21u);
}

// A reply of the pair asked for moves the selected pair at once; one the host did not ask for (a garbled
// reply can pass the frame's sum) only when the next reply reports it too.
TEST(WirePairSelectionLink, RepliesMoveTheSelectedPair) {
    CapturingLink<AnalogPbxComm> link;
    WirePairSelection sel(link);
    boards_test::CountingObserver counter;
    sel.attach(&counter, 10, 0);
    // write records the pair as asked, so a reply with its relays is believed at once. Codes 20
    // and 21 are both parsed as pair reports.
    sel.write(10, 11, 0, nullptr);
    const std::uint8_t relays[2] = {10, 9};
    EXPECT_EQ(sel.parse(20, 2, relays), 1);
    std::uint8_t p, s;
    sel.getPair(p, s);
    EXPECT_EQ(p, 10);
    EXPECT_EQ(s, 11);
    EXPECT_EQ(counter.count, 1);
    EXPECT_EQ(sel.parse(21, 2, relays), 1); // same pair: waiters only
    EXPECT_EQ(counter.count, 1);
    const std::uint8_t unasked[2] = {3, 4};
    // A pair that was not asked for is taken only when the next reply reports it too; any believed
    // reply in between discards the first sighting.
    EXPECT_EQ(sel.parse(21, 2, unasked), 0);
    EXPECT_EQ(sel.parse(21, 2, relays), 1);
    EXPECT_EQ(sel.parse(21, 2, unasked), 0) << "a believed reply in between starts the confirmation anew";
    sel.getPair(p, s);
    EXPECT_EQ(p * 16 + s, 0xAB);
    EXPECT_EQ(sel.parse(21, 2, unasked), 1);
    sel.getPair(p, s);
    EXPECT_EQ(p * 16 + s, 0x34);
    EXPECT_EQ(counter.count, 2);
    // Relay 12 and a payload shorter than two bytes are refused.
    const std::uint8_t bad[2] = {12, 1};
    EXPECT_EQ(sel.parse(20, 2, bad), 0);
    EXPECT_EQ(sel.parse(20, 1, relays), 0);
    sel.detach(&counter);
}
