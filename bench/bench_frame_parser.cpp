// Frame parser throughput through a link's receive path (buffer, compaction, scan, dispatch), in pieces
// of 256 bytes as the reader thread would hand them over: a clean stream of frames, and pure noise.
// References: the line's capacity (115200 baud) and memchr looking for the frame start in the same bytes.

#include "bench/BenchReference.h"
#include "core/comm/AnalogPbxComm.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

// The link's clock returns zero on every call, so no reading of it differs from one run to the
// next.
std::uint32_t benchTick() {
    return 0;
}

// Counts each frame the link dispatches to it, whatever the board or code. It is registered below
// for codes 0 to 255 of both boards.
class CountingParser : public ReplyParser {
public:
    int parse(std::uint8_t, std::uint16_t, const std::uint8_t*) override {
        ++frames;
        return 1;
    }
    std::uint64_t frames = 0;
};

// A link marked open with no device behind it. Each write reports zero bytes written.
class OpenLink : public AnalogPbxComm {
public:
    OpenLink() {
        closed_ = false;
        setClock(&benchTick);
    }

protected:
    std::uint32_t writeDevice(const std::uint8_t*, std::size_t) override { return 0; }
};

// Builds random frames until at least `bytes` are made: 'H', 'C', 'A' or 'P', a code below 76, a
// zero, a length from 0 to 63, that many random bytes and a sum byte. The last frame can run past
// the target by up to 69 bytes.
std::vector<std::uint8_t> cleanStream(std::size_t bytes) {
    std::vector<std::uint8_t> out;
    std::mt19937 rng(1);
    while (out.size() < bytes) {
        const std::size_t length = rng() % 64; // replies are mostly short
        std::vector<std::uint8_t> f = {'H',
                                       'C',
                                       static_cast<std::uint8_t>(rng() % 2 ? 'A' : 'P'),
                                       static_cast<std::uint8_t>(rng() % 76),
                                       0,
                                       static_cast<std::uint8_t>(length)};
        for (std::size_t i = 0; i < length; ++i)
            f.push_back(static_cast<std::uint8_t>(rng()));
        // The sum is the low byte of the total of all bytes before it. For an empty
        // 'H','C','A',0,0,0 frame that is 72 + 67 + 65 = 204.
        std::uint8_t sum = 0;
        for (auto b : f)
            sum = static_cast<std::uint8_t>(sum + b);
        f.push_back(sum);
        out.insert(out.end(), f.begin(), f.end());
    }
    return out;
}

// Every byte is random from a fixed seed, so about one byte in 256 is an 'H' the scanner has to
// consider.
std::vector<std::uint8_t> noise(std::size_t bytes) {
    std::vector<std::uint8_t> out(bytes);
    std::mt19937 rng(2);
    for (auto& b : out)
        b = static_cast<std::uint8_t>(rng());
    return out;
}

void run(benchmark::State& state, const std::vector<std::uint8_t>& stream) {
    OpenLink link;
    CountingParser parser;
    link.replies(AnalogPbxComm::kAnalogBoard).setRange(0, 255, &parser);
    link.replies(AnalogPbxComm::kPbxBoard).setRange(0, 255, &parser);
    // The final piece is trimmed by min whenever the clean stream's length is not a multiple of
    // 256.
    constexpr std::size_t kPiece = 256;
    double ours = 0;
    for (auto _ : state) {
        const auto start = benchref::Clock::now();
        for (std::size_t at = 0; at < stream.size(); at += kPiece)
            link.addToCommBuffer(stream.data() + at, std::min(kPiece, stream.size() - at));
        ours += benchref::secondsSince(start);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * stream.size()));
    // memchr finding every 'H' of the same bytes: the least any scan for frame starts can cost.
    const auto start = benchref::Clock::now();
    std::size_t starts = 0;
    // Makes as many passes over the same bytes as the timed loop did, so both rates share one byte
    // count.
    for (std::int64_t i = 0; i < state.iterations(); ++i) {
        const std::uint8_t* at = stream.data();
        const std::uint8_t* end = stream.data() + stream.size();
        while ((at = static_cast<const std::uint8_t*>(
                    std::memchr(at, 'H', static_cast<std::size_t>(end - at))))) {
            ++starts;
            ++at;
        }
    }
    benchmark::DoNotOptimize(starts);
    const double memchrSeconds = benchref::secondsSince(start);
    const double bytes = static_cast<double>(state.iterations()) * static_cast<double>(stream.size());
    const double oursRate = ours > 0 ? bytes / ours : 0;
    benchref::report(state, "parse_B_per_s", oursRate, "line_B_per_s", benchref::kLineBytesPerSecond);
    state.counters["ref_memchr_B_per_s"] = memchrSeconds > 0 ? bytes / memchrSeconds : 0;
    // Each memchr rate and the ratio fall back to zero when its time measured zero, rather than
    // dividing by it.
    state.counters["ratio_memchr"] = memchrSeconds > 0 ? oursRate / (bytes / memchrSeconds) : 0;
    // kIsRate has the library divide the frame count by the run's time, giving frames per second.
    state.counters["frames"] =
        benchmark::Counter(static_cast<double>(parser.frames), benchmark::Counter::kIsRate);
}

void BM_ParseCleanStream(benchmark::State& state) {
    // Built once and kept across the library's repeated runs of this benchmark.
    static const auto stream = cleanStream(1 << 20);
    run(state, stream);
}
BENCHMARK(BM_ParseCleanStream)->Unit(benchmark::kMillisecond);

void BM_ParseNoise(benchmark::State& state) {
    static const auto stream = noise(1 << 20);
    run(state, stream);
}
BENCHMARK(BM_ParseNoise)->Unit(benchmark::kMillisecond);

} // namespace
