// The features whose replies echo the pair they were asked for, fed the simulated analog board's replies
// over a garbling line: a reply that reports a pair the host did not ask for never moves the selected
// pair; the board's own unasked pair is taken when the next reply confirms it.

#include "GarbledBoardLine.h"

#include "core/boards/analog/AnalogFDR.h"
#include "core/boards/analog/AnalogFDRSweep.h"
#include "core/boards/analog/FDRSweepConfig.h"
#include "core/boards/analog/NljdConfig.h"
#include "core/boards/analog/RfLevelConfig.h"
#include "core/boards/analog/RfSpectrumConfig.h"
#include "core/boards/analog/WirePairSelection.h"
#include "sim/Simulator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>

namespace {

// One feature on one line: asks for its set-up on a pair (sent once, not waited for).
struct Feature {
    virtual ~Feature() = default;
    virtual void ask(std::uint8_t primary, std::uint8_t secondary) = 0;
};

struct FdrSweep : Feature {
    FdrSweep(FramedComm& link, WirePairSelection& pairs) : sweep(link, pairs, fdr) {}
    void ask(std::uint8_t p, std::uint8_t s) override {
        sweep.write(AnalogFDRSweep::kSweep, p, s, 1, 1 + 1023 * 4, 4, 10, 0, nullptr);
    }
    FDRSweepConfig config;
    AnalogFDR fdr{config};
    AnalogFDRSweep sweep;
};

struct Nljd : Feature {
    Nljd(FramedComm& link, WirePairSelection& pairs) : config(link, pairs) {}
    void ask(std::uint8_t p, std::uint8_t s) override { config.write(214, p, s, 0, 0, 10, 1, 0, nullptr); }
    NljdConfig config;
};

struct RfLevel : Feature {
    RfLevel(FramedComm& link, WirePairSelection& pairs) : config(link, pairs) {}
    void ask(std::uint8_t p, std::uint8_t s) override { config.write(128, p, s, 83, 10, 3, 0, nullptr); }
    RfLevelConfig config;
};

struct RfSpectrum : Feature {
    RfSpectrum(FramedComm& link, WirePairSelection& pairs) : config(link, pairs) {}
    void ask(std::uint8_t p, std::uint8_t s) override {
        config.write(128, p, s, 10, 30, 30, 85000, 1, 10, 1024, 0, nullptr);
    }
    RfSpectrumConfig config;
};

using Make = std::function<std::unique_ptr<Feature>(FramedComm&, WirePairSelection&)>;
template <class T> Make make() {
    return [](FramedComm& link, WirePairSelection& pairs) { return std::make_unique<T>(link, pairs); };
}

std::uint16_t selected(const WirePairSelection& pairs) {
    std::uint8_t p = 0, s = 0;
    pairs.getPair(p, s);
    return static_cast<std::uint16_t>(p << 8 | s);
}

} // namespace

TEST(GarbledPairEcho, AGarbledOrUnaskedPairNeverMovesTheSelectedPair) {
    const struct {
        const char* what;
        Make feature;
    } rows[] = {
        {"FDR sweep", make<FdrSweep>()},
        {"NLJD", make<Nljd>()},
        {"RF level", make<RfLevel>()},
        {"RF spectrum", make<RfSpectrum>()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        sim::Simulator simulator; // not started: its board answers the line at once
        // A tenth of the bytes garbled: a few garbled replies in a thousand pass the one-byte sum.
        GarbledBoardLine line(simulator.analog(), 0.1);
        WirePairSelection pairs(line);
        pairs.setLimits(11, 12);
        const auto feature = row.feature(line, pairs);

        constexpr int kRequests = 2000;
        std::uint16_t asked = 0x0405, before = 0x0405;
        int unasked = 0, followed = 0;
        for (int i = 0; i < kRequests; ++i) {
            if (i % 10 == 0) {
                before = asked;
                asked = asked == 0x0405 ? 0x0102 : 0x0405;
            }
            feature->ask(static_cast<std::uint8_t>(asked >> 8), static_cast<std::uint8_t>(asked));
            line.deliver();
            const std::uint16_t now = selected(pairs);
            if (now != asked && now != before && now != 0) ++unasked;
            if (now == asked) ++followed;
        }
        EXPECT_EQ(unasked, 0) << "selected pairs the host did not ask for";
        EXPECT_GT(followed, kRequests / 4) << "the intact echoes move the pair as asked";

        // The board's matrix moved by a request the host did not send (another line to the same board):
        // its echo is believed once the next one confirms it.
        GarbledBoardLine other(simulator.analog(), 0.0);
        WirePairSelection otherPairs(other);
        otherPairs.setLimits(11, 12);
        const auto behind = row.feature(other, otherPairs);
        behind->ask(7, 8);
        const auto echo = other.take();
        const std::uint16_t kept = selected(pairs);
        line.hear(echo);
        EXPECT_EQ(selected(pairs), kept) << "one unasked echo";
        line.hear(echo);
        EXPECT_EQ(selected(pairs), 0x0708) << "confirmed by the next";
    }
}

// A frame that carries the relays without choosing them (a set-up told again, a put-back) sends the
// wanted pair: the newest the host asked for, even while the board's reply to it is still on its way,
// and whatever the board reported since.
TEST(GarbledPairEcho, AFrameThatKeepsThePairSendsTheNewestAskedEvenBeforeTheBoardReportsIt) {
    const auto wanted = [](const WirePairSelection& pairs) {
        std::uint8_t p = 0, s = 0;
        pairs.wantedPair(p, s);
        return static_cast<std::uint16_t>(p << 8 | s);
    };
    sim::Simulator simulator; // not started: its board answers the line at once
    GarbledBoardLine line(simulator.analog(), 0.0);
    WirePairSelection pairs(line);
    pairs.setLimits(11, 12);
    FdrSweep setUp(line, pairs);
    const auto tellSetUp = [&] {
        std::uint8_t p = 0, s = 0;
        pairs.wantedPair(p, s);
        setUp.ask(p, s);
    };

    EXPECT_EQ(wanted(pairs), selected(pairs)) << "nothing asked: the pair the board reports";
    setUp.ask(1, 2);
    line.deliver();
    ASSERT_EQ(selected(pairs), 0x0102);

    // The operator's pick goes; the board is slow and its echo has not come when the set-up is told
    // again. The set-up must not put the relays back on the pair the board reported before the pick.
    pairs.write(4, 5, 0, nullptr);
    EXPECT_EQ(selected(pairs), 0x0102) << "the pick's echo is still on its way";
    EXPECT_EQ(wanted(pairs), 0x0405);
    tellSetUp();
    line.deliver();
    EXPECT_EQ(selected(pairs), 0x0405) << "the board ends on the pick";

    // The board's matrix moved by a request the host did not send: its echo is believed once confirmed,
    // but the relays stay wanted on the host's newest pair, and a set-up told again puts them back.
    GarbledBoardLine other(simulator.analog(), 0.0);
    WirePairSelection otherPairs(other);
    otherPairs.setLimits(11, 12);
    FdrSweep behind(other, otherPairs);
    behind.ask(7, 8);
    const auto echo = other.take();
    line.hear(echo);
    line.hear(echo);
    ASSERT_EQ(selected(pairs), 0x0708);
    EXPECT_EQ(wanted(pairs), 0x0405);
    tellSetUp();
    line.deliver();
    EXPECT_EQ(selected(pairs), 0x0405) << "the set-up puts the relays back on the host's pair";

    // The host decides the pair without a frame (a pass's knob step): that pair is the wanted one.
    pairs.setPair(1, 2, 0);
    EXPECT_EQ(wanted(pairs), 0x0102);
}
