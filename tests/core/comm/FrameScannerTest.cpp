#include "TestLinks.h"

#include "core/comm/FrameScanner.h"

#include <gtest/gtest.h>

using namespace testlinks;

namespace {

// The analog board's address rules, with code 0x1D answering at most 7 data bytes, as a DMM reading does.
class Rules : public FrameScanner::Rules {
public:
    static constexpr std::uint8_t kShortCode = 0x1D;
    std::size_t addressLength() const override { return 3; }
    bool isFrameStart(std::uint8_t byte) const override { return byte == 'H'; }
    bool isValidFrame(const std::uint8_t* frame, std::uint8_t command, std::uint16_t length) const override {
        return frame[1] == 'C' && frame[2] == 'A' && length <= (command == kShortCode ? 7 : 1500);
    }
    bool dispatch(const std::uint8_t*, std::uint8_t command, std::uint16_t, const std::uint8_t*) override {
        codes.push_back(command);
        return true;
    }
    std::vector<std::uint8_t> codes;
};

Bytes join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// A header whose garbled length claims 600 data bytes.
const Bytes kBrokenHeader = {'H', 'C', 'A', 0x1E, 0x02, 0x58};
const Bytes kGood = frame("HCA", 0x1D, {0x80, 0x12, 0x34, 0x00, 0x01, 0x02, 0x01});

struct WaitCase {
    const char* name;
    Bytes held;             // bytes held when the scan first meets the broken header
    bool waits;             // whether the scan stops on it
    std::size_t dispatched; // frames dispatched by that first scan
};

class FrameScannerWait : public ::testing::TestWithParam<WaitCase> {};

TEST_P(FrameScannerWait, ABrokenHeaderIsWaitedOnOnlyWhileNoGoodFrameStandsBehindIt) {
    const WaitCase& c = GetParam();
    Rules rules;
    FrameScanner::Stamps stamps;
    const std::size_t consumed = FrameScanner::scan(c.held.data(), c.held.size(), rules, stamps, 1000);
    EXPECT_EQ(consumed == 0, c.waits);
    EXPECT_EQ(rules.codes.size(), c.dispatched);
    if (!c.waits) return;
    // Still waiting just inside the time-out, given up after it.
    EXPECT_EQ(FrameScanner::scan(c.held.data(), c.held.size(), rules, stamps, 4000), 0u);
    EXPECT_EQ(FrameScanner::scan(c.held.data(), c.held.size(), rules, stamps, 4001), 0u);
    EXPECT_GT(FrameScanner::scan(c.held.data(), c.held.size(), rules, stamps, 4002), 0u);
}

Bytes flippedSum(Bytes f) {
    f.back() = static_cast<std::uint8_t>(f.back() ^ 0x5A);
    return f;
}

const WaitCase kWaitCases[] = {
    {"one byte behind", join({kBrokenHeader, {0x00}}), true, 0},
    {"noise behind", join({kBrokenHeader, Bytes(40, 'x')}), true, 0},
    {"a frame with a bad sum behind", join({kBrokenHeader, flippedSum(kGood)}), true, 0},
    {"the start of a frame behind", join({kBrokenHeader, Bytes(kGood.begin(), kGood.end() - 1)}), true, 0},
    {"a good frame behind", join({kBrokenHeader, Bytes(5, 'x'), kGood}), false, 1},
};

INSTANTIATE_TEST_SUITE_P(Table, FrameScannerWait, ::testing::ValuesIn(kWaitCases),
                         [](const ::testing::TestParamInfo<WaitCase>& p) {
                             std::string n = p.param.name;
                             for (auto& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

TEST(FrameScanner, ALengthAboveTheLargestReplyOfItsCodeIsNoFrameStart) {
    Rules rules;
    FrameScanner::Stamps stamps;
    // 8 data bytes declared for a code that never carries more than 7: dropped at once, no wait.
    const Bytes held = join({{'H', 'C', 'A', Rules::kShortCode, 0x00, 0x08}, Bytes(4, 'x')});
    EXPECT_EQ(FrameScanner::scan(held.data(), held.size(), rules, stamps, 1000), held.size() - 6);
    EXPECT_FALSE(stamps.waiting);
    // The same length on a code that may carry it is an incomplete frame, waited on.
    const Bytes other = join({{'H', 'C', 'A', 0x1E, 0x00, 0x08}, Bytes(4, 'x')});
    EXPECT_EQ(FrameScanner::scan(other.data(), other.size(), rules, stamps, 1000), 0u);
    EXPECT_TRUE(stamps.waiting);
}

// The links take the largest length from the parser registered for the code.
class ShortReplies : public Recorder {
public:
    ShortReplies() : Recorder(AnalogPbxComm::kAnalogBoard) {}
    std::uint16_t largestReply(std::uint8_t code) const override { return code == 0x1D ? 7 : 1500; }
};

TEST(FrameScanner, ALinkSkipsAGarbledLengthOfAShortReplyWithoutWaiting) {
    CapturingLink<AnalogPbxComm> link;
    ShortReplies recorder;
    link.recordAll(AnalogPbxComm::kAnalogBoard, recorder);
    g_tick = 1000;
    // The first reading's length byte is garbled (0x47 in place of 0x07); the next one arrives whole.
    Bytes garbled = kGood;
    garbled[5] = 0x47;
    link.addToCommBuffer(garbled.data(), garbled.size());
    const Bytes noise(20, 'x');
    link.addToCommBuffer(noise.data(), noise.size());
    // Only a tail too short for any frame is left: nothing is held for a length the code cannot have.
    EXPECT_LT(link.unreadCount(), link.addressLength() + FrameFormat::kOverhead);
    link.addToCommBuffer(kGood.data(), kGood.size());
    ASSERT_EQ(recorder.replies().size(), 1u);
    EXPECT_EQ(recorder.replies()[0].code, 0x1D);
}

} // namespace
