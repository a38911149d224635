/*
 * Checks AnalogLineBias over an AnalogFeatureLink that captures each frame and, once a board is
 * set, answers it at once through the link's parser. The tests cover the level limits applied when
 * a frame is built, the switch-off handshake, the off report and its logging, the layout of the
 * debug lines, and which state updates count as a change. Each test builds its own fixture, so no
 * state carries over between tests.
 */
#include "AnalogFeatureLink.h"

#include "core/boards/analog/AnalogLineBias.h"
#include "core/boards/analog/WirePairSelection.h"

#include <gtest/gtest.h>

#include <regex>

using Bytes = std::vector<std::uint8_t>;

namespace {

// Starts on pair 4/5 with limits 11 and 12. A test that needs another secondary sets it again
// before writing.
struct LineBiasFixture {
    LineBiasFixture() {
        pairs.setLimits(11, 12);
        pairs.setPair(4, 5, 0);
    }
    // Declared first because pairs and bias are built from it in declaration order. Moving it down
    // would hand them a link that is not yet constructed.
    AnalogFeatureLink link;
    WirePairSelection pairs{link};
    AnalogLineBias bias{link, pairs};
};

TEST(AnalogLineBias, LevelIsLimitedOnTheReferenceLead) {
    struct Case {
        std::uint8_t mode, level, secondary, sent;
    };
    // The write arguments reach the frame as mode, level, 0, 255, then 194 as two bytes high byte
    // first (0, 194), then 20. With secondary 12, mode 1 keeps the level within 30..225 and mode 2
    // caps it at 203. Mode 0, or secondary 5, leaves the level as given.
    const Case cases[] = {
        {1, 20, 12, 30}, {1, 240, 12, 225}, {1, 128, 12, 128}, {2, 250, 12, 203},
        {2, 10, 12, 10}, {0, 250, 12, 250}, {1, 20, 5, 20},    {2, 250, 5, 250},
    };
    for (const Case& c : cases) {
        // A new fixture for each case, so that this write is the only frame counted.
        LineBiasFixture f;
        f.pairs.setPair(4, c.secondary, 0);
        f.bias.write(c.mode, c.level, 0, 255, 194, 20, 0, nullptr);
        ASSERT_EQ(f.link.sentCount(), 1u);
        EXPECT_EQ(f.link.sentData(0), (Bytes{c.mode, c.sent, 0, 255, 0, 194, 20}))
            << int(c.mode) << " " << int(c.level) << " on " << int(c.secondary);
    }
}

TEST(AnalogLineBias, SwitchingOffIsAnsweredByTheBoardsOffReport) {
    LineBiasFixture f;
    // Echoing makes each request its own reply, so every write sees the board confirm what it
    // asked for.
    f.link.echo();
    // Start-up: off, then the model's mode 1 stored without sending.
    EXPECT_EQ(f.bias.write(0, 128, 0, 255, 194, 20, 1, nullptr), 1);
    f.bias.setMode(1, 1);
    EXPECT_EQ(f.bias.write(1, 100, 0, 255, 194, 20, 1, nullptr), 1);
    EXPECT_FALSE(f.bias.isOff());
    // The stored mode stays 1 after the off report, yet the request for mode 0 is answered at once.
    EXPECT_EQ(f.bias.writeOff(), 1);
    EXPECT_EQ(f.link.sentCount(), 3u);
    EXPECT_EQ(f.link.sentData(2), (Bytes{0, 100, 0, 255, 0, 0, 20})); // the DC level, the AC frequency
    EXPECT_TRUE(f.bias.isOff());
    EXPECT_EQ(f.bias.getMode(), 1);
    // A board that stays on does not answer a switch-off.
    f.link.answerWith([](std::uint8_t code, const Bytes& d) {
        Bytes on = d;
        on[0] = 1;
        return std::make_pair(code, on);
    });
    // The reply keeps byte 0 at 1, so the off request is never confirmed and write returns 0.
    EXPECT_EQ(f.bias.write(0, 100, 0, 255, 0, 20, 1, nullptr), 0);
}

TEST(AnalogLineBias, OffReportKeepsTheModeAndIsLoggedOnce) {
    LineBiasFixture f;
    DebugLines lines;
    const Bytes ac{2, 150, 0, 255, 0, 100, 20};
    const Bytes off{0, 150, 0, 255, 0, 100, 20};
    // Codes 24 and 25 are both accepted. Bytes 1 and 4..5 come back as the AC level and frequency
    // (150 and 100).
    EXPECT_EQ(f.bias.parse(24, 7, ac.data()), 1);
    EXPECT_EQ(f.bias.parse(25, 7, off.data()), 1);
    // The repeated off report still returns 1 but adds no log line, as the counts below check.
    EXPECT_EQ(f.bias.parse(25, 7, off.data()), 1);
    EXPECT_TRUE(f.bias.isOff());
    EXPECT_EQ(f.bias.getMode(), 2);
    std::uint8_t level = 0;
    std::uint16_t freq = 0;
    f.bias.getAcSettings(level, freq);
    EXPECT_EQ(level, 150);
    EXPECT_EQ(freq, 100);
    EXPECT_EQ(lines.count("BIAS now on\r\n"), 1u);
    EXPECT_EQ(lines.count("BIAS now off\r\n"), 1u);
}

// The lines keep the device's own layout: the tick, " :: ", the text and one "\r\n".
TEST(AnalogLineBias, DebugLinesKeepTheirLayout) {
    LineBiasFixture f;
    DebugLines lines;
    // The write logs the fixture's pair, Primary=4 and Secondary=5.
    f.bias.write(1, 90, 0, 255, 0, 20, 0, nullptr);
    const Bytes dc{1, 90, 0, 255, 0, 0, 20};
    const Bytes off{0, 90, 0, 255, 0, 0, 20};
    EXPECT_EQ(f.bias.parse(24, 7, dc.data()), 1);
    EXPECT_EQ(f.bias.parse(24, 7, off.data()), 1);
    for (const char* line :
         {"AnalogLineBias::write  Primary=4, Secondary=5", "BIAS now on", "BIAS now off"}) {
        // The pattern ties each text to a line start, eight hex digits and " :: ". The negative
        // lookahead rejects a doubled line end.
        const std::regex exact(std::string("(^|\n)[0-9A-F]{8} :: ") + line + "\r\n(?!\n)");
        EXPECT_TRUE(std::regex_search(lines.text, exact)) << line << " in\n" << lines.text;
    }
}

TEST(AnalogLineBias, RepeatedReportChangesNothing) {
    LineBiasFixture f;
    NotifyCount notified(f.bias);
    // The first report is a change and notifies once. The identical repeat returns 0 and notifies
    // nothing. A change in any single field, such as 255 to 250 or 90 to 91, counts again.
    EXPECT_EQ(f.bias.updateState(1, 90, 0, 255, 194, 20, 1), 1);
    EXPECT_EQ(f.bias.getDcLevel(), 90);
    EXPECT_EQ(f.bias.updateState(1, 90, 0, 255, 194, 20, 1), 0);
    EXPECT_EQ(notified.count, 1);
    EXPECT_EQ(f.bias.updateState(1, 90, 0, 250, 194, 20, 0), 1);
    EXPECT_EQ(f.bias.updateState(1, 91, 0, 250, 194, 20, 0), 1);
    EXPECT_EQ(f.bias.getDcLevel(), 91);
    // setMode returns 0 when the mode is already 1, and 1 when it moves to 2.
    EXPECT_EQ(f.bias.setMode(1, 0), 0);
    EXPECT_EQ(f.bias.setMode(2, 0), 1);
}

} // namespace
