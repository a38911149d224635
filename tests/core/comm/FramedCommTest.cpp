/*
 * Table-driven tests of the framed links, fed through CapturingLink with the tick stepped by hand.
 * Each ParserCase delivers Steps of bytes at given ticks and checks the running reply count after
 * each step. Replies are then compared per board, and any Sends are checked to produce either one
 * captured frame of the expected size and bytes, or none. Separate tests pin the exact bytes of
 * two queries, hex dumps shown only with debug output on, the wait state forgotten on reopen,
 * refused sends on a never-opened link, and parsers that reenter their own link.
 */
#include "TestLinks.h"

#include "platform/base/DebugOutput.h"

#include <gtest/gtest.h>

#include <string>

using namespace testlinks;

namespace {

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

Bytes filled(std::size_t n, std::uint8_t value) {
    return Bytes(n, value);
}

// Byte i is i*7+1 cut to 8 bits: 0, 1 and 2 give 1, 8 and 15; 36 gives 253, and 37 wraps from 260
// to 4.
Bytes counting(std::size_t n) {
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i)
        b[i] = static_cast<std::uint8_t>(i * 7 + 1);
    return b;
}

// Half-open range: from is included, to is not.
Bytes slice(const Bytes& b, std::size_t from, std::size_t to) {
    return Bytes(b.begin() + from, b.begin() + to);
}

// Bytes arriving at a tick, and how many replies must have been dispatched after them.
struct Step {
    std::uint32_t tick;
    Bytes bytes;
    // A running total across the case's steps, not a count for this step alone.
    std::size_t repliesAfter;
};

// A send of `length` data bytes, and the size of the frame that must go out (0: nothing).
struct Send {
    int board;
    std::size_t length;
    // 0 means nothing may be written; otherwise this is the full frame size, including address,
    // command, length and sum.
    std::size_t written;
};

enum class LinkKind { AnalogPbx, Smc };

struct ParserCase {
    const char* name;
    LinkKind link;
    std::vector<Step> steps;
    std::vector<Reply> expected;
    std::vector<Send> sends = {};
};

// Total size is 3 address + 1 command + 2 length + 10 data + 1 sum = 17 bytes.
const Bytes kAnalogFrame = frame("HCA", 0x2B, counting(10));
const Bytes kPbxFrame = frame("HCP", 0x15, {0x02, 0x03});
const Bytes kSmcFrame = frame("SM", 0x2B, {0x12, 0x34, 0x56, 0x01, 0x02, 0x03, 0x26});

// One byte per step at consecutive ticks; only the step with the last byte expects the reply.
std::vector<Step> everyByte(const Bytes& f, std::uint32_t firstTick) {
    std::vector<Step> steps;
    for (std::size_t i = 0; i < f.size(); ++i)
        steps.push_back({firstTick + static_cast<std::uint32_t>(i), {f[i]}, i + 1 == f.size() ? 1u : 0u});
    return steps;
}

Bytes badSum(Bytes f) {
    // Adding 1 to the sum byte is enough to break the check, and the frame keeps its length.
    f.back() = static_cast<std::uint8_t>(f.back() + 1);
    return f;
}

// A header that claims 1500 data bytes, so the scan waits on it as an incomplete frame.
const Bytes kFalseHeader = {'H', 'C', 'A', 0x30, 0x05, 0xDC};

// 1500 data bytes make a 1507-byte frame. A 1501-byte frame is one data byte over the limit.
const Bytes kLong1500 = frame("HCA", 0x2D, counting(1500));
const Bytes kLong1501 = frame("HCA", 0x2D, filled(1501, 0));
// 8,180 bytes of noise ahead of a frame fill the buffer; its tail can only fit after compaction.
const Bytes kNoise = filled(8180, 'x');

// The send cases place the limit at a 1200-byte frame: 1193 data + 3 address + 3 header + 1 sum
// for the analog and PBX boards, and 1194 data + 2 address + 4 for the SMC.
const std::vector<ParserCase> kParserCases = {
    {"frame split at every byte after a quiet spell",
     LinkKind::AnalogPbx,
     everyByte(kAnalogFrame, 10000),
     {{kAnalog, 0x2B, counting(10)}}},
    {"two frames in one read",
     LinkKind::AnalogPbx,
     {{5, concat({kAnalogFrame, kPbxFrame}), 2}},
     {{kAnalog, 0x2B, counting(10)}, {kPbx, 0x15, {0x02, 0x03}}}},
    {"false start byte ahead of a frame",
     LinkKind::AnalogPbx,
     {{5, concat({{'H', 'H', 'C', 'x'}, kPbxFrame}), 1}},
     {{kPbx, 0x15, {0x02, 0x03}}}},
    {"false start bytes on the SMC link",
     LinkKind::Smc,
     {{5, concat({{'S', 'S', 'M'}, {0x00}, kSmcFrame}), 1}},
     {{0, 0x2B, {0x12, 0x34, 0x56, 0x01, 0x02, 0x03, 0x26}}}},
    {"length 1500 is taken", LinkKind::AnalogPbx, {{5, kLong1500, 1}}, {{kAnalog, 0x2D, counting(1500)}}},
    {"length 1501 is refused and the next frame found",
     LinkKind::AnalogPbx,
     {{5, concat({kLong1501, kPbxFrame}), 1}},
     {{kPbx, 0x15, {0x02, 0x03}}}},
    {"bad sum is not dispatched, the next frame is",
     LinkKind::AnalogPbx,
     {{5, concat({badSum(kAnalogFrame), kPbxFrame}), 1}},
     {{kPbx, 0x15, {0x02, 0x03}}}},
    {"refused code is skipped byte by byte",
     LinkKind::AnalogPbx,
     {{5, concat({frame("HCA", Recorder::kRefusedCode, {1, 2}), kPbxFrame}), 1}},
     {{kPbx, 0x15, {0x02, 0x03}}}},
    {"frame straddling buffer compaction",
     LinkKind::AnalogPbx,
     {{5, concat({kNoise, slice(kAnalogFrame, 0, 9)}), 0},
      {6, slice(kAnalogFrame, 9, kAnalogFrame.size()), 1}},
     {{kAnalog, 0x2B, counting(10)}}},
    {"incomplete frame completed within its time-out",
     LinkKind::AnalogPbx,
     {{1000, slice(kAnalogFrame, 0, 8), 0},
      {3000, slice(kAnalogFrame, 8, 12), 0},
      {3900, slice(kAnalogFrame, 12, kAnalogFrame.size()), 1}},
     {{kAnalog, 0x2B, counting(10)}}},
    {"incomplete frame with a bad frame behind it waits out its time-out",
     LinkKind::AnalogPbx,
     {{1000, concat({kFalseHeader, badSum(kPbxFrame)}), 0}, // the wait begins; a bad sum does not end it
      {4100, {'.'}, 0},
      {4200, concat({{'.'}, kPbxFrame}), 1}},
     {{kPbx, 0x15, {0x02, 0x03}}}},
    {"a good frame behind an incomplete one ends its wait at once",
     LinkKind::AnalogPbx,
     {{1000, concat({kFalseHeader, kPbxFrame}), 1}},
     {{kPbx, 0x15, {0x02, 0x03}}}},
    {"sends of 1193 and 1194 bytes to the analog and PBX boards",
     LinkKind::AnalogPbx,
     {},
     {},
     {{kAnalog, 1193, 1200}, {kAnalog, 1194, 0}, {kPbx, 1193, 1200}, {kPbx, 1194, 0}}},
    {"sends of 1194 and 1195 bytes to the SMC", LinkKind::Smc, {}, {}, {{0, 1194, 1200}, {0, 1195, 0}}},
};

// Registers one Recorder per board for every code, then feeds the steps.
template <class Link> void runCase(const ParserCase& c, Link& link, std::initializer_list<int> boards) {
    std::vector<std::unique_ptr<Recorder>> recorders;
    for (int board : boards) {
        recorders.push_back(std::make_unique<Recorder>(board));
        link.recordAll(board, *recorders.back());
    }
    auto received = [&] {
        std::vector<Reply> all;
        for (auto& r : recorders)
            for (auto& reply : r->replies())
                all.push_back(reply);
        return all;
    };
    std::size_t stepNo = 0;
    for (const auto& step : c.steps) {
        // The tick is set before the bytes go in, so the scan judges waits and time-outs by this
        // step's tick.
        g_tick = step.tick;
        link.addToCommBuffer(step.bytes.data(), step.bytes.size());
        // ASSERT ends the case at the first step whose count is wrong.
        ASSERT_EQ(received().size(), step.repliesAfter) << "after step " << stepNo;
        ++stepNo;
    }
    // Replies across both boards of a link are compared in arrival order per board.
    std::vector<Reply> got;
    // Gathering per board makes the check ignore how the two boards' replies interleave, but not
    // the order within a board.
    for (int board : boards)
        for (auto& r : received())
            if (r.board == board) got.push_back(r);
    std::vector<Reply> want;
    for (int board : boards)
        for (auto& r : c.expected)
            if (r.board == board) want.push_back(r);
    EXPECT_EQ(got, want);

    for (const auto& s : c.sends) {
        const auto before = link.sent().size();
        const Bytes data = counting(s.length);
        link.sendToBoard(s.board, 0x08, data.size(), data.data());
        const auto sent = link.sent();
        if (s.written == 0) {
            EXPECT_EQ(sent.size(), before) << s.length << " data bytes must not be sent";
        } else {
            ASSERT_EQ(sent.size(), before + 1);
            EXPECT_EQ(sent.back().size(), s.written);
            EXPECT_EQ(sent.back(),
                      frame(s.board == kPbx ? "PBH" : (c.link == LinkKind::Smc ? "SM" : "AUH"), 0x08, data));
        }
    }
}

// gtest then prints the case name instead of dumping every byte of the case.
void PrintTo(const ParserCase& c, std::ostream* os) {
    *os << c.name;
}

class FramedCommParser : public ::testing::TestWithParam<ParserCase> {};

TEST_P(FramedCommParser, Case) {
    const auto& c = GetParam();
    g_tick = 0;
    if (c.link == LinkKind::AnalogPbx) {
        CapturingLink<AnalogPbxComm> link;
        runCase(c, link, {kAnalog, kPbx});
    } else {
        CapturingLink<SmcComm> link;
        runCase(c, link, {0});
    }
}

// Any character that is not a letter or digit becomes '_', so "length 1500 is taken" becomes
// "length_1500_is_taken".
INSTANTIATE_TEST_SUITE_P(Table, FramedCommParser, ::testing::ValuesIn(kParserCases),
                         [](const ::testing::TestParamInfo<ParserCase>& p) {
                             std::string n = p.param.name;
                             for (auto& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

TEST(FramedComm, FrameExamplesByteForByte) {
    CapturingLink<SmcComm> smc;
    CapturingLink<AnalogPbxComm> analogPbx;
    // Each sum is the 8-bit total of the bytes before it: 0x53+0x4D+0x2B = 0xCB, and
    // 0x41+0x55+0x48+0x01 = 0xDF.
    ASSERT_TRUE(smc.send(0x2B, 0, nullptr));                                    // clock query
    ASSERT_TRUE(analogPbx.send(AnalogPbxComm::kAnalogBoard, 0x01, 0, nullptr)); // identity query
    EXPECT_EQ(smc.sent().at(0), (Bytes{0x53, 0x4D, 0x2B, 0x00, 0x00, 0xCB}));
    EXPECT_EQ(analogPbx.sent().at(0), (Bytes{0x41, 0x55, 0x48, 0x01, 0x00, 0x00, 0xDF}));
}

TEST(FramedComm, HexDumpsOnlyWithDebugOutputOn) {
    std::string out;
    // The sink is installed before the link exists, so every line the link writes is captured.
    plat::DebugOutput::setSink([&](std::string_view s) { out += s; });
    CapturingLink<SmcComm> smc;
    plat::DebugOutput::setEnabled(false);
    smc.send(0x2B, 0, nullptr);
    EXPECT_EQ(out.find("To SMC"), std::string::npos);

    plat::DebugOutput::setEnabled(true);
    out.clear();
    const Bytes data = counting(20);
    smc.send(0x2A, data.size(), data.data());
    plat::DebugOutput::setEnabled(false);
    plat::DebugOutput::resetSink();
    // The tick, the header, 16 bytes, then a continuation line.
    ASSERT_GE(out.size(), 10u);
    // After the eight-character tick comes the direction header, then the first byte, 0x53.
    EXPECT_EQ(out.substr(8, 15), " :: To SMC:\t\t53");
    // 20 data bytes make a 26-byte frame, more than the 16 bytes on the first line, so a
    // continuation line must follow.
    EXPECT_NE(out.find("\r\n\t\t\t\t"), std::string::npos);
    EXPECT_NE(out.find("\r\n", out.find("\r\n\t\t\t\t") + 2), std::string::npos);
}

TEST(FramedComm, AReopenedLinkForgetsTheIncompleteFrameOfItsLastSession) {
    CapturingLink<SmcComm> link;
    Recorder recorder(0);
    link.recordAll(0, recorder);
    const Bytes reply = frame("SM", 0x21, {1, 2, 3, 4, 5, 6});
    const auto part = [&](std::size_t from, std::size_t to) {
        link.addToCommBuffer(reply.data() + from, to - from);
    };
    g_tick = 1000;
    // 7 of the reply's 12 bytes: the header plus two data bytes.
    part(0, 7); // incomplete: the scan starts its wait
    link.close();
    link.reopen();
    // Long after the old session's wait began, a new reply arrives in three parts, well within its own wait.
    g_tick = 10000;
    part(0, 7);
    g_tick = 10010;
    part(7, 9);
    g_tick = 10020;
    part(9, reply.size());
    EXPECT_EQ(recorder.replies(), (std::vector<Reply>{{0, 0x21, {1, 2, 3, 4, 5, 6}}}));
}

TEST(FramedComm, ClosedLinkSendsNothingAndSaysSo) {
    AnalogPbxComm link; // never opened
    // A never-opened link refuses the send and reports the write as failed.
    EXPECT_FALSE(link.send(0, 0x01, 0, nullptr));
    EXPECT_NE(link.write(reinterpret_cast<const std::uint8_t*>("x"), 1), 0u);
}

} // namespace

namespace {

// A parser that reaches back into its own link: a nested parse must not dispatch a frame twice, and a
// close must leave an empty buffer, not a read index beyond the write index.
class ReentrantParser : public ReplyParser {
public:
    ReentrantParser(Comm& link, bool closeLink) : link_(link), close_(closeLink) {}
    // Runs inside the link's own dispatch: it either closes the link or starts a nested update on
    // it.
    int parse(std::uint8_t, std::uint16_t, const std::uint8_t*) override {
        ++calls;
        if (close_)
            link_.close();
        else
            link_.update(1);
        return 1;
    }
    int calls = 0;

private:
    Comm& link_;
    bool close_;
};

TEST(FramedComm, ParserReachingBackIntoItsLinkLeavesTheBufferSound) {
    const Bytes two = concat({kAnalogFrame, kAnalogFrame});
    for (bool closeLink : {false, true}) {
        CapturingLink<AnalogPbxComm> link;
        ReentrantParser parser(link, closeLink);
        link.replies(kAnalog).set(0x2B, &parser);
        link.addToCommBuffer(two.data(), two.size());
        // A nested update dispatches each frame once, giving two calls; a close drops the second
        // frame, giving one call. Either way nothing is left unread.
        EXPECT_EQ(parser.calls, closeLink ? 1 : 2);
        EXPECT_EQ(link.unreadCount(), 0u);
    }
}

} // namespace
