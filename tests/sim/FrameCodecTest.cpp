/*
 * FrameCodec is tested in both directions here. encode writes the address, the command, a two-byte
 * length high byte first, the data, and a sum byte equal to the low 8 bits of all the bytes before
 * it. feed takes chunks of a byte stream with a millisecond time stamp, searches them for one of
 * the addresses it was built with, and returns only complete frames. Along the way it counts bad
 * sums and drops a partial frame once it has made no progress for more than kStaleMs. pending()
 * reports how many bytes are held back waiting for the rest of a frame.
 */
#include "sim/FrameCodec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using sim::Frame;
using sim::FrameCodec;
using Bytes = std::vector<std::uint8_t>;

namespace {
Bytes frame(const std::string& address, std::uint8_t command, const Bytes& data = {}) {
    return FrameCodec::encode(address, command, data);
}
Bytes join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}
} // namespace

TEST(FrameCodec, EncodesTheExamplesByteForByte) {
    // 0x53 + 0x4D + 0x2B = 0xCB, and for AUH 0x41 + 0x55 + 0x48 + 0x01 = 0xDF, with the zero
    // length bytes adding nothing.
    EXPECT_EQ(frame("SM", 0x2B), (Bytes{0x53, 0x4D, 0x2B, 0x00, 0x00, 0xCB}));
    EXPECT_EQ(frame("AUH", 0x01), (Bytes{0x41, 0x55, 0x48, 0x01, 0x00, 0x00, 0xDF}));
    // Length is big-endian and the sum covers the data: 300 bytes of 1 add 0x2C to the sum.
    const Bytes big = frame("SM", 0x1F, Bytes(300, 1));
    ASSERT_EQ(big.size(), 2u + 4 + 300);
    EXPECT_EQ(big[3], 0x01);
    EXPECT_EQ(big[4], 0x2C);
    // 300 = 0x012C gives the length bytes 0x01 and 0x2C, and the 300 data bytes of 1 add 300 more
    // before the sum is cut to 8 bits.
    EXPECT_EQ(big.back(), static_cast<std::uint8_t>(0x53 + 0x4D + 0x1F + 0x01 + 0x2C + 300));
}

TEST(FrameCodec, DecodesTheStreamTheHostMaySend) {
    const Bytes clock = frame("SM", 0x2B);
    const Bytes volume = frame("SM", 0x1C, {7});
    Bytes badSum = frame("SM", 0x21, {50});
    // Flipping every bit of the sum byte makes the frame fail its check, so the codec counts it
    // and moves on to the next frame.
    badSum.back() ^= 0xFF;
    struct Case {
        const char* name;
        std::vector<Bytes> reads;
        std::vector<std::uint8_t> commands; // decoded, in order
        std::size_t badSums;
    };
    const std::vector<Case> cases = {
        {"two frames in one read", {join({clock, volume})}, {0x2B, 0x1C}, 0},
        {"false start bytes", {join({Bytes{'S', 'S', 'x', 'M'}, clock})}, {0x2B}, 0},
        {"address start at the end of a read", {Bytes{'S'}, Bytes{'M', 0x2B, 0, 0, 0xCB}}, {0x2B}, 0},
        {"bad sum, then a good frame", {join({badSum, volume})}, {0x1C}, 1},
        {"length beyond any request", {join({Bytes{'S', 'M', 0x01, 0x05, 0x00}, volume})}, {0x1C}, 0},
    };
    for (const Case& c : cases) {
        // A new codec for each case keeps buffered bytes and the bad-sum count from leaking
        // between cases.
        FrameCodec codec({"SM"});
        std::vector<std::uint8_t> got;
        for (const Bytes& r : c.reads)
            for (const Frame& f : codec.feed(r, 0))
                got.push_back(f.command);
        EXPECT_EQ(got, c.commands) << c.name;
        EXPECT_EQ(codec.badSums(), c.badSums) << c.name;
        // Every case must end with nothing buffered, including the false starts and the dropped
        // header.
        EXPECT_EQ(codec.pending(), 0u) << c.name;
    }
}

TEST(FrameCodec, AssemblesAFrameSplitAtEveryByte) {
    const Bytes set = frame("PBH", 0x22, {0x00, 0x10, 1, 2, 3});
    FrameCodec codec({"AUH", "PBH"});
    std::vector<Frame> got;
    for (std::size_t i = 0; i < set.size(); ++i) {
        auto part = codec.feed(std::span(set).subspan(i, 1), static_cast<std::uint32_t>(i));
        if (i + 1 < set.size()) {
            // No frame may come out until its sum byte, the last of the 10, has been fed.
            EXPECT_TRUE(part.empty()) << "early frame at byte " << i;
        }
        got.insert(got.end(), part.begin(), part.end());
    }
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].address, "PBH");
    EXPECT_EQ(got[0].command, 0x22);
    EXPECT_EQ(got[0].data, (Bytes{0x00, 0x10, 1, 2, 3}));
}

TEST(FrameCodec, GivesUpAnIncompleteFrameOnlyAfterItStalls) {
    FrameCodec codec({"AUH", "PBH"});
    // A header promising 10 bytes that never come, then silence.
    EXPECT_TRUE(codec.feed(Bytes{'A', 'U', 'H', 0x24, 0x00, 0x0A, 1}, 1000).empty());
    // At exactly kStaleMs after the last byte the frame is still kept; it is dropped only one
    // millisecond later.
    EXPECT_TRUE(codec.feed({}, 1000 + FrameCodec::kStaleMs).empty());
    EXPECT_EQ(codec.pending(), 7u) << "still waiting within the time-out";
    EXPECT_TRUE(codec.feed({}, 1001 + FrameCodec::kStaleMs).empty());
    EXPECT_EQ(codec.pending(), 0u);
    // Once the stale bytes are gone, a fresh frame decodes normally.
    const auto frames = codec.feed(frame("AUH", 0x25), 5000);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].command, 0x25);
}
