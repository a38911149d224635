/*
 * Tests how a frame of identification text is routed to the analog, PBX or SMC BoardIdentity.
 * Routing depends on the frame's address, the text's program character and length, and whether an
 * identity query is pending. Each identity keeps an application, a boot-loader and an extra text.
 * The cases check which of those a frame fills and whether the link consumes it. Further tests
 * check the frames the queries send, the timeout from a board that never answers, and how board
 * text is decoded.
 */
#include "TestLinks.h"

#include "core/boards/shared/BoardIdentity.h"

#include <gtest/gtest.h>

#include <functional>

using namespace testlinks;

namespace {

// A 32-character identification text with the program character at 28.
std::string idText(const char* name, char program) {
    // With a three-letter name the program character lands at index 28.
    std::string t = std::string(name) + " SIM 001 1 05 2612011230 " + program + "B ";
    return t;
}

Bytes bytesOf(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

struct Texts {
    std::string app, boot, extra;
    bool operator==(const Texts&) const = default;
};

Texts textsOf(BoardIdentity& id) {
    // Reads the three texts in a fixed order so a case can compare them with one equality.
    return {id.applicationId().get(), id.bootLoaderId().get(), id.extraId().get()};
}

struct RoutingCase {
    const char* name;
    const char* address; // who answers
    std::string text;
    bool analogPending;
    bool smcPending;
    Texts analog, pbx, smc; // afterwards
    bool accepted = true;
};

// Program 'A' texts fill the application text and program 'B' texts fill the boot-loader text.
const std::string kA = idText("AUC", 'A');
const std::string kB = idText("AUC", 'B');
const std::string kP = idText("PBX", 'A');
const std::string kS = idText("SMC", 'B');
const std::string kShort = "PBX SIM 001 1 05";

// A pending query also copies the text into extra. A PBX text always fills extra, and a short PBX
// text fills only extra. A short analog text is consumed but stored nowhere.
const std::vector<RoutingCase> kRoutingCases = {
    {"analog application text", "HCA", kA, false, false, {kA, "", ""}, {}, {}},
    {"analog boot-loader text", "HCA", kB, false, false, {"", kB, ""}, {}, {}},
    {"analog text too short to tell", "HCA", kShort, false, false, {}, {}, {}},
    {"analog text while its identity query is pending", "HCA", kA, true, false, {kA, "", kA}, {}, {}},
    {"PBX text always becomes the PBX identity", "HCP", kP, false, false, {}, {kP, "", kP}, {}},
    {"PBX text leaves a pending analog query alone", "HCP", kP, true, false, {}, {kP, "", kP}, {}},
    {"short PBX text is only the PBX identity", "HCP", kShort, false, false, {}, {"", "", kShort}, {}},
    {"SMC boot-loader text", "SM", kS, false, false, {}, {}, {"", kS, ""}},
    {"SMC text while its identity query is pending", "SM", kS, false, true, {}, {}, {"", kS, kS}},
    {"a text under 5 bytes is refused", "HCA", "AUC", true, false, {}, {}, {}, false},
};

class IdentityRouting : public ::testing::TestWithParam<RoutingCase> {};

void PrintTo(const RoutingCase& c, std::ostream* os) {
    *os << c.name;
}

TEST_P(IdentityRouting, Case) {
    const auto& c = GetParam();
    CapturingLink<AnalogPbxComm> analogPbx;
    CapturingLink<SmcComm> smcLink;
    // The analog and PBX identities share one link; only the address of a frame tells them apart.
    BoardIdentity analog(analogPbx, BoardIdentity::Board::Analog);
    BoardIdentity pbx(analogPbx, BoardIdentity::Board::Pbx);
    BoardIdentity smc(smcLink, BoardIdentity::Board::Smc);
    // Raise the pending marks the way the identity queries do: a count of 0 sends once, no wait.
    std::string ignored;
    if (c.analogPending) analog.queryId(ignored, 0, nullptr);
    if (c.smcPending) smc.queryId(ignored, 0, nullptr);

    // Every text arrives in a frame with command 0x01, the command the queries send.
    const Bytes f = frame(c.address, 0x01, bytesOf(c.text));
    // Only "SM" frames go to the SMC link; every other address goes to the analog/PBX link.
    Comm& link = std::string(c.address) == "SM" ? static_cast<Comm&>(smcLink) : analogPbx;
    link.addToCommBuffer(f.data(), f.size());

    EXPECT_EQ(textsOf(analog), c.analog);
    EXPECT_EQ(textsOf(pbx), c.pbx);
    EXPECT_EQ(textsOf(smc), c.smc);
    // An accepted frame is consumed whole; a refused one is skipped byte by byte down to its tail.
    EXPECT_EQ(link.unreadCount() == 0, c.accepted);
    if (c.accepted && c.analogPending && std::string(c.address) == "HCA") {
        // The analog query's pending mark is cleared once an accepted analog text answers it.
        EXPECT_FALSE(analog.extraPending());
    }
}

INSTANTIATE_TEST_SUITE_P(Table, IdentityRouting, ::testing::ValuesIn(kRoutingCases),
                         [](const ::testing::TestParamInfo<RoutingCase>& p) {
                             std::string n = p.param.name;
                             for (auto& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

// A link whose board answers every identification query at once with a text.
class AnsweringLink : public CapturingLink<AnalogPbxComm> {
public:
    std::function<Bytes(const Bytes&)> board;

protected:
    // Records the frame and, if a board is set, feeds its reply back before returning. The reply
    // is therefore in the buffer before the query begins waiting.
    std::uint32_t writeDevice(const std::uint8_t* data, std::size_t length) override {
        CapturingLink<AnalogPbxComm>::writeDevice(data, length);
        const Bytes reply = board ? board(Bytes(data, data + length)) : Bytes{};
        if (!reply.empty()) addToCommBuffer(reply.data(), reply.size());
        return 0;
    }
};

TEST(BoardIdentity, QueriesSendTheirFramesAndReturnTheText) {
    AnsweringLink link;
    BoardIdentity analog(link, BoardIdentity::Board::Analog);
    BoardIdentity pbx(link, BoardIdentity::Board::Pbx);
    link.board = [](const Bytes& sent) {
        // A first byte 'P' marks a PBX query, and an 8-byte frame with 0 at index 6 marks a
        // boot-loader query.
        const bool toPbx = sent[0] == 'P';
        const bool bootAsked = sent.size() == 8 && sent[6] == 0;
        return frame(toPbx ? "HCP" : "HCA", 0x01,
                     bytesOf(idText(toPbx ? "PBX" : "AUC", bootAsked ? 'B' : 'A')));
    };

    std::string text;
    RequestOutcome outcome{};
    // Count 10 allows retries, but the board answers on the first send.
    EXPECT_EQ(analog.queryId(text, 10, nullptr, &outcome), 1);
    EXPECT_EQ(outcome, RequestOutcome::Answered);
    EXPECT_EQ(text, idText("AUC", 'A'));
    EXPECT_FALSE(analog.extraPending());
    EXPECT_EQ(analog.queryBootLoaderText(10, nullptr), 1);
    EXPECT_EQ(analog.bootLoaderId().get(), idText("AUC", 'B'));
    EXPECT_EQ(pbx.queryId(text, 10, nullptr), 1);
    EXPECT_EQ(text, idText("PBX", 'A'));
    EXPECT_EQ(pbx.queryApplicationText(10, nullptr), 1);

    const auto sent = link.sent();
    // Every query is answered on its first send, so exactly four frames go out, one per query.
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0], (Bytes{0x41, 0x55, 0x48, 0x01, 0x00, 0x00, 0xDF}));
    EXPECT_EQ(sent[1], frame("AUH", 0x01, {0x00}));
    EXPECT_EQ(sent[2], frame("PBH", 0x01, {}));
    EXPECT_EQ(sent[3], frame("PBH", 0x01, {0x01}));
}

TEST(BoardIdentity, SilentBoardTimesOutAfterEveryTry) {
    CapturingLink<SmcComm> link;
    BoardIdentity smc(link, BoardIdentity::Board::Smc);
    std::string text = "unchanged";
    RequestOutcome outcome{};
    // Count 2 gives one send per try plus the first, so three frames, and a timeout leaves the
    // text untouched.
    EXPECT_EQ(smc.queryId(text, 2, nullptr, &outcome), 0);
    EXPECT_EQ(outcome, RequestOutcome::TimedOut);
    EXPECT_EQ(text, "unchanged");
    EXPECT_EQ(link.sent().size(), 3u);
}

TEST(BoardTextModel, DecodesTheSystemCodePage) {
    const Bytes text = {'5', 0xB5, 'A', ' ', 0x80, 0x81};
    EXPECT_EQ(BoardTextModel::decodeText(text.data(), text.size()), "5\xC2\xB5"
                                                                    "A \xE2\x82\xAC\xEF\xBF\xBD");
    const Bytes withNul = {'a', 'b', 0, 'c'};
    // A zero byte ends the decoded text.
    EXPECT_EQ(BoardTextModel::decodeText(withNul.data(), withNul.size()), "ab");
    const Bytes longest(100, 'x'), tooLong(101, 'x');
    EXPECT_EQ(BoardTextModel::decodeText(longest.data(), longest.size()).size(), 100u);
    // At most 100 bytes are decoded; a longer text yields an empty string.
    EXPECT_EQ(BoardTextModel::decodeText(tooLong.data(), tooLong.size()), "");
}

} // namespace
