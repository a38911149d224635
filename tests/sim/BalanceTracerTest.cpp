/*
 * Scenario "balance" records are parsed into a LineModel, and BalanceProfile::replies turns the
 * record for a pair into the frames the board would push. The scalar form gives one code-50 word,
 * the default form gives two 128-sample frames (codes 50 and 58) read through the bridge, the
 * silent form gives nothing, and a pair without a record gives no answer at all. Malformed records
 * must fail the parse with an error naming the fault. TracerTransmitter watches an AnalogBoard and
 * stays on while requests keep arriving. Once the host has been quiet past its time-out, it
 * rewrites the code-32 set-up to an idle one, and waitFor polls for that.
 */
#include "sim/AnalogBoard.h"
#include "sim/AnalogPhysics.h"
#include "sim/BalanceProfile.h"
#include "sim/FdrBridge.h"
#include "sim/LineModel.h"
#include "sim/TracerTransmitter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

// Polls every 5 ms and returns false once the deadline passes, so a transmitter that never goes
// idle fails an ASSERT instead of hanging the test.
bool waitFor(const std::function<bool()>& done, int ms = 10000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

} // namespace

TEST(BalanceProfile, RecordsGiveEachPairItsReplyForm) {
    sim::LineModel line;
    std::string error;
    ASSERT_TRUE(line.parse("balance pair=1-2 value=300 form=scalar\n"
                           "balance pair=3-6 value=150\n"
                           "balance pair=7-8 value=90 form=silent\n"
                           "balance pair=2-1 value=310 form=scalar\n",
                           error))
        << error;
    // The last record of a pair counts, in either wire order.
    const auto scalar = sim::BalanceProfile::replies(line, 1, 2, 1, 4);
    ASSERT_TRUE(scalar && scalar->size() == 1);
    EXPECT_EQ((*scalar)[0].code, 50);
    // The record for 2-1 (310) replaces the earlier one for 1-2 (300); the value goes out high
    // byte first, so 310 gives {1, 54}.
    EXPECT_EQ((*scalar)[0].data, (std::vector<std::uint8_t>{310 >> 8, 310 & 0xFF}));

    // Wires given as 6, 3 still find the record written as 3-6.
    const auto profile = sim::BalanceProfile::replies(line, 6, 3, 1, 4);
    ASSERT_TRUE(profile && profile->size() == 2);
    EXPECT_EQ((*profile)[0].code, 50);
    EXPECT_EQ((*profile)[1].code, 58);
    ASSERT_EQ((*profile)[0].data.size(), 128u);
    ASSERT_EQ((*profile)[1].data.size(), 128u);
    // 150 ohms reflect +0.2 against 100 ohms, read through the board's bridge at point 5 (420 kHz).
    const auto m = sim::FdrBridge::reading(0.2, sim::AnalogPhysics::pointHertz(1, 4, 5));
    EXPECT_EQ((*profile)[0].data[5], sim::AnalogPhysics::sampleByte(m.real()));
    EXPECT_EQ((*profile)[1].data[5], sim::AnalogPhysics::sampleByte(m.imag()));

    const auto silent = sim::BalanceProfile::replies(line, 7, 8, 1, 4);
    ASSERT_TRUE(silent);
    EXPECT_TRUE(silent->empty());
    // An empty optional, unlike an empty vector, means the pair has no record.
    EXPECT_FALSE(sim::BalanceProfile::replies(line, 4, 5, 1, 4)) << "no record: the line's reflections answer";
}

TEST(BalanceProfile, BadRecordsNameTheirFault) {
    const std::pair<const char*, const char*> cases[] = {
        {"balance value=100\n", "missing pair"},
        {"balance pair=1-2 value=x\n", "bad number"},
        {"balance pair=1-2 value=70000\n", "0-65534"},
        {"balance pair=1-2 value=100 form=loud\n", "form must be"},
        {"balance pair=1-2 value=100 colour=red\n", "unknown key"},
    };
    for (const auto& [text, what] : cases) {
        sim::LineModel line;
        std::string error;
        EXPECT_FALSE(line.parse(text, error, "t.scn")) << text;
        EXPECT_NE(error.find(what), std::string::npos) << error;
    }
}

TEST(TracerTransmitter, FallsIdleOnlyWhenTheHostGoesQuiet) {
    sim::AnalogBoard board;
    sim::TracerTransmitter transmitter(board);
    // A 300 ms time-out is short enough that the 700 ms of traffic below spans it more than twice.
    transmitter.setTimeoutMs(300);
    const std::uint8_t transmit[] = {242, 1, 2, 200, 128, 10, 1};
    board.handle(32, transmit);
    ASSERT_TRUE(transmitter.transmitting());

    // A host that keeps talking keeps it on.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(700);
    while (std::chrono::steady_clock::now() < until) {
        // A query every 50 ms is enough to keep the transmitter on, so it is the host's traffic
        // that holds it on, not the time since the set-up.
        board.handle(23, {});
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(transmitter.transmitting());
    EXPECT_EQ(transmitter.timeouts(), 0u);

    // Silence: the tracer's own idle, power 0, pair kept.
    ASSERT_TRUE(waitFor([&] { return !transmitter.transmitting(); }));
    const auto setup = board.state(32);
    // The idle set-up keeps wires 1 and 2 but sets the power byte, which was 200, to 0, and the
    // time-out is counted once.
    EXPECT_EQ(setup[0], sim::TracerTransmitter::kTracerIdle);
    EXPECT_EQ(setup[1], 1);
    EXPECT_EQ(setup[2], 2);
    EXPECT_EQ(setup[3], 0);
    EXPECT_EQ(transmitter.timeouts(), 1u);

    // An NLJD set-up falls back to the NLJD idle.
    const std::uint8_t nljd[] = {214, 1, 2, 128, 0, 10, 1};
    // This set-up starts with 214, so the time-out restores kNljdIdle instead of the tracer idle.
    board.handle(32, nljd);
    ASSERT_TRUE(waitFor([&] { return !transmitter.transmitting(); }));
    EXPECT_EQ(board.state(32)[0], sim::TracerTransmitter::kNljdIdle);
}
