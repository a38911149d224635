/*
 * Tests the NLJD models over an `AnalogFeatureLink`. `NljdConfig` parses or writes a transmitter
 * set-up whose flags decide which harmonics `NljdResult` reports, and `WirePairSelection` holds
 * the pair. `NljdFixture` builds them in the order each needs the one before, and asks for pair
 * 4-5 so the echoed set-up matches. It resets the shared `ReplyHold` setting on destruction so no
 * test leaves replies held.
 */
#include "AnalogFeatureLink.h"

#include "core/boards/analog/AnalogSettings.h"
#include "core/boards/analog/NljdConfig.h"
#include "core/boards/analog/NljdResult.h"
#include "core/boards/analog/WirePairSelection.h"

#include <gtest/gtest.h>

using Bytes = std::vector<std::uint8_t>;

namespace {

struct NljdFixture {
    NljdFixture() {
        pairs.setLimits(11, 12);
        pairs.noteAsked(4, 5); // the host asked for the pair the echoes report
    }
    ~NljdFixture() { ReplyHold.set(0, 0); }
    // The transmitter reported with these flags on 4-5 (relays 4, 5).
    void configure(std::uint8_t flags) {
        // Code 32 with seven bytes: the flags, then relays 4 and 5, then the rest of the set-up as
        // the write test sends it.
        const Bytes setup{flags, 4, 5, 50, 0, 10, 1};
        ASSERT_EQ(config.parse(32, 7, setup.data()), 1);
    }
    // Second and third levels go big-endian into bytes 0-3, and the rest is zero up to 12 bytes;
    // for example 0x1234 becomes 0x12 0x34.
    static Bytes reading(unsigned second, unsigned third) {
        Bytes r{std::uint8_t(second >> 8), std::uint8_t(second), std::uint8_t(third >> 8),
                std::uint8_t(third)};
        r.resize(12, 0);
        return r;
    }
    struct Levels {
        std::uint16_t second, third;
        std::uint8_t flags;
        bool operator==(const Levels&) const = default;
    };
    Levels levels() const {
        Levels l{};
        result.get(l.second, l.third, l.flags);
        return l;
    }
    AnalogFeatureLink link;
    WirePairSelection pairs{link};
    NljdConfig config{link, pairs};
    NljdResult result{link, config};
};

TEST(Nljd, ReadingsStartAbsent) {
    NljdFixture f;
    // Before any reading both levels are 0 and the flags are 0xC0: 0x80 marks the second harmonic
    // absent and 0x40 the third.
    EXPECT_EQ(f.levels(), (NljdFixture::Levels{0, 0, 0xC0}));
}

TEST(Nljd, ReadingsFollowTheHarmonicsTheTransmitterReports) {
    struct Case {
        const char* name;
        std::uint8_t flags;
        unsigned second, third;
        NljdFixture::Levels after;
    };
    // Levels above 255 clamp to 255, so 300 and 0x1234 both give 255. In these rows set-up bit
    // 0x02 enables the second harmonic and 0x04 the third; a harmonic not enabled keeps level 0
    // and its absent bit.
    const Case cases[] = {
        {"both, 2nd clamped", 0xD6, 300, 40, {255, 40, 0x00}},
        {"2nd only", 0xD2, 70, 40, {70, 0, 0x40}},
        {"3rd only", 0xD4, 70, 40, {0, 40, 0x80}},
        {"neither", 0x80, 70, 40, {0, 0, 0xC0}},
        {"3rd clamped", 0xD4, 5, 0x1234, {0, 255, 0x80}},
    };
    for (const Case& c : cases) {
        NljdFixture f;
        f.configure(c.flags);
        const Bytes r = NljdFixture::reading(c.second, c.third);
        EXPECT_EQ(f.result.parse(35, 12, r.data()), 1) << c.name;
        EXPECT_EQ(f.levels(), c.after) << c.name;
    }
}

TEST(Nljd, ShortRepliesAndTheKnobHold) {
    NljdFixture f;
    f.configure(0xD6);
    const Bytes none{0};
    EXPECT_EQ(f.result.parse(35, 1, none.data()), 1); // no reading: accepted, nothing stored
    const Bytes r = NljdFixture::reading(60, 30);
    // An 11-byte reply is refused and nothing is stored.
    EXPECT_EQ(f.result.parse(35, 11, r.data()), 0);
    EXPECT_EQ(f.levels(), (NljdFixture::Levels{0, 0, 0xC0}));

    // While the knob moves the pair no reply is taken and no request is released.
    f.link.answerWith(
        [](std::uint8_t code, const Bytes&) { return std::make_pair(code, NljdFixture::reading(60, 30)); });
    ReplyHold.set(1, 0);
    EXPECT_EQ(f.result.parse(35, 12, r.data()), 0);
    EXPECT_EQ(f.result.parse(35, 1, none.data()), 0);
    EXPECT_EQ(f.result.query(1, nullptr), 0);
    EXPECT_EQ(f.levels(), (NljdFixture::Levels{0, 0, 0xC0}));
    ReplyHold.set(0, 0);
    // Once released, `query` takes the link's canned reply, storing 60 and 30 with both harmonics
    // present.
    EXPECT_EQ(f.result.query(1, nullptr), 1);
    EXPECT_EQ(f.levels(), (NljdFixture::Levels{60, 30, 0}));
}

TEST(Nljd, SettersKeepOrMarkReadings) {
    NljdFixture f;
    NotifyCount notified(f.result);
    EXPECT_EQ(f.result.setSecond(400, 0, 1), 1);
    EXPECT_EQ(f.levels(), (NljdFixture::Levels{255, 0, 0x40}));
    // An unchanged value returns 0 and does not notify, so five of the six setter calls notify.
    EXPECT_EQ(f.result.setSecond(255, 0, 1), 0);
    EXPECT_EQ(f.result.setSecond(NljdResult::kKeepLevel, 0x80, 1), 1); // absent, level kept
    EXPECT_EQ(f.levels(), (NljdFixture::Levels{255, 0, 0xC0}));
    EXPECT_EQ(f.result.setThird(12, 0x40, 1), 1); // absent, level stored
    EXPECT_EQ(f.levels(), (NljdFixture::Levels{255, 12, 0xC0}));
    EXPECT_EQ(f.result.setBoth(1, 2, 0, 1), 1);
    EXPECT_EQ(f.levels(), (NljdFixture::Levels{1, 2, 0}));
    EXPECT_EQ(f.result.setBoth(0, 0, 0xC0, 1), 1);
    EXPECT_EQ(f.levels(), (NljdFixture::Levels{0, 0, 0xC0}));
    EXPECT_EQ(notified.count, 5);
}

TEST(Nljd, TransmitterSetUpIgnoresBits08And40InTheEcho) {
    NljdFixture f;
    f.link.answerWith([](std::uint8_t code, const Bytes& d) {
        Bytes e = d;
        // The echo differs only in bits 0x08 and 0x40, so the write is answered and pair 4-5 is
        // taken.
        e[0] |= 0x48;
        return std::make_pair(code, e);
    });
    EXPECT_EQ(f.config.write(0xD6, 4, 5, 50, 0, 10, 1, 1, nullptr), 1);
    EXPECT_EQ(f.link.sentData(0), (Bytes{0xD6, 4, 5, 50, 0, 10, 1}));
    std::uint8_t p = 0, s = 0;
    f.pairs.getPair(p, s);
    EXPECT_EQ(p, 4);
    EXPECT_EQ(s, 5);
    // Any other bit that differs leaves the request unanswered.
    f.link.answerWith([](std::uint8_t code, const Bytes& d) {
        Bytes e = d;
        e[0] ^= 0x02;
        return std::make_pair(code, e);
    });
    EXPECT_EQ(f.config.write(0xD6, 4, 5, 50, 0, 10, 1, 1, nullptr), 0);
    // The reference lead 12 goes out as relay 11; a wire without a relay is not sent.
    f.link.echo();
    EXPECT_EQ(f.config.write(0xD6, 1, 12, 50, 0, 10, 1, 1, nullptr), 1);
    // Byte 2 of the sent set-up holds the second relay.
    EXPECT_EQ(f.link.sentData(f.link.sentCount() - 1)[2], 11);
    const std::size_t before = f.link.sentCount();
    EXPECT_EQ(f.config.write(0xD6, 13, 1, 50, 0, 10, 1, 1, nullptr), 0);
    EXPECT_EQ(f.link.sentCount(), before);
}

} // namespace
