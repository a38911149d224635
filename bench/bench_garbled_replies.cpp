// What the host believes of garbled replies, a million at a time: the device's DMM measures VDC
// (range 3, as the DMM screen's loop does) against the simulator's analog board, with no line between
// them: every request goes straight to the board, and every reply is garbled as the simulator's line
// garbles it (LineGarble) and handed to the host's own frame scanner, reply tables and features. The
// waits of the measurement loop are where the replies arrive, on a clock of its own.
//   wrong_readings: readings the DMM stored (what the screen shows) during a measurement that no intact
//     reply sent for that measurement, on its pair, carried: a garbled value, or a reply of the
//     measurement before taken as this one's.
//   unasked_pair_moves: the selected pair set to a pair the host had not asked for.
//   unasked_generations: a hardware generation other than the board's taken.
//   readings_per_poll_pct: measurements that ended with a reading, per poll sent.
// The measurements alternate between two pairs every ten, so the pair requests are garbled too.
// The arguments are the garbled share in tenths of a percent (50 = 5 %), the line's noise: the counts
// by which each reply's value may move from the board's (0: a steady line), the share of DMM replies,
// in tenths of a percent, whose value a garble changed together with the sum, so that the sum still
// holds (a value byte replaced by another; the sum-blind garble no check of the frame can see), and the
// line's garble: 0 bytes replaced or slipped in (the simulator's line), 1 a bit of the byte flipped.

#include "core/boards/analog/AnalogDMM.h"
#include "core/boards/analog/AnalogSettings.h"
#include "core/boards/analog/WirePairSelection.h"
#include "core/codecs/DmmDecoder.h"
#include "core/comm/AnalogPbxComm.h"
#include "core/comm/SmcComm.h"
#include "core/model/Observer.h"
#include "core/startup/Device.h"
#include "sim/Simulator.h"
#include "tests/sim_link/GarbledBoardLine.h"

#include "bench/BenchSmoke.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <set>
#include <tuple>
#include <vector>

namespace {

std::uint32_t g_tick = 0;
std::uint32_t benchTick() {
    return g_tick;
}

// The line of the host's own tests, on the bench's clock, with a noisy line's values when asked for.
class BoardOnTheBench : public GarbledBoardLine {
public:
    BoardOnTheBench(sim::Board& board, double rate, int flicker, double sumBlind, Garble garble)
        : GarbledBoardLine(board, rate), flicker_(flicker), sumBlind_(sumBlind) {
        setClock(&benchTick);
        setGarble(garble);
        onReply = [this](sim::Reply& reply) {
            if (reply.code != AnalogDMM::kSet && reply.code != AnalogDMM::kQuery) return;
            if (reply.code == AnalogDMM::kQuery) ++polls;
            flickerValue(reply.data);
            if (onDmmReply) onDmmReply(reply);
            garbleValue(reply.data);
        };
    }

    // Each intact DMM reply the board sent, as the host would decode it.
    std::function<void(const sim::Reply&)> onDmmReply;
    std::size_t polls = 0;
    std::size_t sumBlindGarbles = 0;

private:
    // A noisy line: the value moves by up to flicker_ counts from one reply to the next.
    void flickerValue(std::vector<std::uint8_t>& data) {
        if (flicker_ == 0 || data.size() < 3 || !(data[0] & 0x80)) return;
        const int raw = data[1] * 256 + data[2];
        if (raw < flicker_ || raw > 40000) return;
        const int moved = raw + std::uniform_int_distribution<int>(-flicker_, flicker_)(random());
        data[1] = static_cast<std::uint8_t>(moved >> 8);
        data[2] = static_cast<std::uint8_t>(moved);
    }

    // After the truth is taken: one of the value's two bytes replaced by another; the frame's sum is
    // made from the changed bytes.
    void garbleValue(std::vector<std::uint8_t>& data) {
        if (sumBlind_ == 0 || data.size() < 3 || !(data[0] & 0x80)) return;
        if (std::uniform_real_distribution<double>(0, 1)(sumBlindRandom_) >= sumBlind_) return;
        std::uint8_t& byte = data[1 + std::uniform_int_distribution<int>(0, 1)(sumBlindRandom_)];
        byte = static_cast<std::uint8_t>(byte + std::uniform_int_distribution<int>(1, 255)(sumBlindRandom_));
        ++sumBlindGarbles;
    }

    int flicker_;
    double sumBlind_;
    std::mt19937 sumBlindRandom_{11};
};

// The measurement loop's waits: the replies arrive as the board sends them (and those the host's own
// requests bring on meanwhile), then the clock moves on.
class LineWaits : public StopCheck {
public:
    explicit LineWaits(BoardOnTheBench& link) : link_(link) {}
    bool shouldStop(std::uint32_t timeoutMs) override {
        for (std::vector<std::uint8_t> bytes = link_.take(); !bytes.empty(); bytes = link_.take()) {
            link_.hear(bytes);
            ++g_tick;
        }
        g_tick += timeoutMs == 0 ? 1 : timeoutMs;
        return ++waits_ > kWaitsPerMeasurement;
    }
    void reset() { waits_ = 0; }

private:
    static constexpr int kWaitsPerMeasurement = 40;
    BoardOnTheBench& link_;
    int waits_ = 0;
};

using ReadingKey = std::tuple<int, int, int, int>;
ReadingKey keyOf(const DmmReading& r) {
    return {static_cast<int>(r.function), r.range, r.flags, r.value};
}

// Calls back on every change of a model.
class Watch : public Observer {
public:
    Watch(Observable& model, std::function<void()> seen) : model_(model), seen_(std::move(seen)) {
        model_.attach(this, 0, 0);
    }
    ~Watch() override { model_.detach(this); }
    void update(std::int32_t) override { seen_(); }

private:
    Observable& model_;
    std::function<void()> seen_;
};

void BM_GarbledDmmReplies(benchmark::State& state) {
    const double rate = static_cast<double>(state.range(0)) / 1000.0;
    sim::Simulator simulator; // not started: its boards answer here, not on a terminal
    BoardOnTheBench link(simulator.analog(), rate, static_cast<int>(state.range(1)),
                         static_cast<double>(state.range(2)) / 1000.0,
                         state.range(3) == 1 ? GarbledBoardLine::Garble::FlippedBits
                                             : GarbledBoardLine::Garble::ReplacedOrInserted);
    SmcComm smc;
    Device device(smc, link);
    device.wirePairs.applyHardwareVersion('G');
    device.dmm.setDirectPair(0);
    ReplyHold.set(0, 1);
    const std::uint8_t generation = 1; // the simulated board's

    std::size_t wrong = 0, pairMoves = 0, generations = 0;
    std::uint8_t askedA = 4, askedB = 5, lastA = 4, lastB = 5;
    // The readings the intact replies sent for the measurement in progress, on its pair, carried.
    std::set<ReadingKey> truths;
    link.onDmmReply = [&](const sim::Reply& reply) {
        if (reply.data.size() < 6) return;
        std::uint8_t p = reply.data[4], s = reply.data[5];
        if (!WirePairSelection::fromRelay(p, s) || p != askedA || s != askedB) return;
        if (const auto d = decodeDmmMeasurement(reply.data.data(), reply.data.size(), true, generation))
            truths.insert(keyOf(*d));
    };
    DmmReading shown = device.dmm.getReading();
    Watch readings(device.dmm, [&] {
        // The DMM tells its observers when it falls silent and answers again too: only a reading it
        // stored counts.
        const DmmReading r = device.dmm.getReading();
        const bool stored = r != shown;
        shown = r;
        if (stored && !(r.flags & dmm::kPending) && !truths.contains(keyOf(r))) ++wrong;
        if (device.dmm.getHardwareGeneration() != generation && device.dmm.getHardwareGeneration() != 0)
            ++generations;
    });
    Watch pairs(device.wirePairs, [&] {
        std::uint8_t p = 0, s = 0;
        device.wirePairs.getPair(p, s);
        const bool asked = (p == askedA && s == askedB) || (p == lastA && s == lastB);
        if (!asked) ++pairMoves;
    });

    const std::size_t kReplies = benchsmoke::pick<std::size_t>(1'000'000, 20'000);
    LineWaits waits(link);
    std::size_t measurements = 0, readingsTaken = 0;
    for (auto _ : state) {
        while (link.replies < kReplies) {
            if (measurements % 10 == 0) {
                lastA = askedA;
                lastB = askedB;
                askedA = askedA == 4 ? 1 : 4;
                askedB = askedB == 5 ? 2 : 5;
            }
            waits.reset();
            truths.clear();
            const auto r =
                device.dmm.measure(DmmFunction::Vdc, askedA, askedB, AnalogDMM::Worker{waits, nullptr}, 3);
            ++measurements;
            if (r) ++readingsTaken;
        }
    }
    state.counters["replies"] = static_cast<double>(link.replies);
    state.counters["wrong_readings"] = static_cast<double>(wrong);
    state.counters["sum_blind_garbles"] = static_cast<double>(link.sumBlindGarbles);
    state.counters["unasked_pair_moves"] = static_cast<double>(pairMoves);
    state.counters["unasked_generations"] = static_cast<double>(generations);
    state.counters["readings_per_poll_pct"] =
        link.polls ? 100.0 * static_cast<double>(readingsTaken) / static_cast<double>(link.polls) : 0;
    state.counters["measurements_with_reading_pct"] =
        measurements ? 100.0 * static_cast<double>(readingsTaken) / static_cast<double>(measurements) : 0;
}
BENCHMARK(BM_GarbledDmmReplies)
    ->Args({0, 0, 0, 0})
    ->Args({10, 0, 0, 0})
    ->Args({50, 0, 0, 0})
    ->Args({10, 0, 0, 1})
    ->Args({50, 0, 0, 1})
    ->Args({0, 2, 0, 0})
    ->Args({50, 2, 0, 0})
    ->Args({0, 0, 1, 0})
    ->Args({0, 0, 10, 0})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

} // namespace
