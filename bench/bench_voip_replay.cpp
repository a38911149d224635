// The VoIP analyzer's per-record pipeline: one record through dissection, naming, filters, listing and
// the stream table; and a QuickScan replay of a one-million-frame capture of 6 and of 220 RTP streams,
// timed in one run against a minimal reader of the same file (it walks the records in windows of the same
// size, reads the same header fields and keeps a stream table of the same keys, nothing more) and against
// tshark's RTP stream statistics of the same file. The counters give the three frame rates, by the CPU time
// each takes, and the two ratios.

#include "bench/BenchReference.h"
#include "bench/BenchSmoke.h"
#include "bench/BenchVoipScreen.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <sys/resource.h>

namespace {

using benchvoip::NullScreen;
using benchvoip::rtpCapture;
using benchvoip::rtpFrame;

void BM_PerRecordPipeline(benchmark::State& state) {
    voip::VoipTables tables;
    voip::VoipOptions options;
    NullScreen screen;
    voip::VoipCaptureWorker worker(tables, options, screen);
    options.receiving = true;
    worker.startRun();
    std::vector<std::vector<std::uint8_t>> records;
    for (int s = 0; s < 6; ++s) {
        const auto frame = rtpFrame(s, 1);
        std::vector<std::uint8_t> r(20 + frame.size());
        voip::writeRecordHeader(r.data(), {1700000000u, std::uint32_t(s), std::uint32_t(frame.size()),
                                           std::uint32_t(frame.size())});
        std::copy(frame.begin(), frame.end(), r.begin() + 20);
        records.push_back(r);
    }
    std::size_t i = 0;
    for (auto _ : state) {
        worker.processRecord(records[i].data());
        i = (i + 1) % records.size();
    }
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PerRecordPipeline);

std::uint32_t le32(const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// The minimal reader's stream table: as the analyzer's, at most VoipTables::kStreams streams told
// apart by their StreamIdentity (both addresses in full, both ports, the IP protocol), each counting its
// packets and bytes and keeping its first and last time; a newcomer on a full table takes the place of
// the stream with the fewest packets. Found by a hash of the identity's bytes.
class MinimalStreamTable {
public:
    struct Stream {
        voip::StreamIdentity identity;
        std::uint32_t packets = 0, capturedBytes = 0, wireBytes = 0;
        double firstTime = 0, lastTime = 0;
    };

    void count(const voip::StreamIdentity& id, double time, std::uint32_t captured, std::uint32_t wire) {
        const auto found = index_.find(id);
        if (found != index_.end()) {
            Stream& s = streams_[found->second];
            ++s.packets;
            s.capturedBytes += captured;
            s.wireBytes += wire;
            s.lastTime = time;
            return;
        }
        std::size_t at = streams_.size();
        if (at == std::size_t{voip::VoipTables::kStreams}) {
            at = 0;
            for (std::size_t i = 1; i < streams_.size(); ++i)
                if (streams_[i].packets < streams_[at].packets) at = i;
            index_.erase(streams_[at].identity);
        } else {
            streams_.emplace_back();
        }
        streams_[at] = Stream{id, 1, captured, wire, time, time};
        index_.emplace(id, at);
    }
    const std::vector<Stream>& streams() const { return streams_; }

private:
    struct Hash {
        std::size_t operator()(const voip::StreamIdentity& id) const {
            std::uint64_t h = 0xCBF29CE484222325ull;
            const auto mix = [&h](const std::uint8_t* p, std::size_t n) {
                for (std::size_t i = 0; i < n; ++i)
                    h = (h ^ p[i]) * 0x100000001B3ull;
            };
            mix(id.source, sizeof id.source);
            mix(id.destination, sizeof id.destination);
            h ^= (std::uint64_t(id.sourcePort) << 32 | id.destinationPort) * 0x9E3779B97F4A7C15ull;
            return static_cast<std::size_t>(h ^ id.protocol);
        }
    };
    std::vector<Stream> streams_;
    std::unordered_map<voip::StreamIdentity, std::size_t, Hash> index_;
};

// The least a replay must do: read the file in windows of the receive buffer's size and, per record,
// the fields the analyzer's dissection starts from (type, addresses, protocol, ports, the first payload
// byte), and count the record in its stream. Returns the records walked; `digest` keeps the reads from
// being optimised away.
std::uint32_t minimalReader(const std::filesystem::path& file, MinimalStreamTable& table,
                            std::uint64_t& digest) {
    std::FILE* in = std::fopen(file.c_str(), "rb");
    if (!in) return 0;
    std::vector<std::uint8_t> window(voip::kReceiveBufferBytes + 65536);
    std::size_t have = std::fread(window.data(), 1, voip::kReceiveBufferBytes, in), at = 24;
    std::uint32_t records = 0;
    for (;;) {
        if (at + 16 > have || at + 16 + le32(&window[at + 8]) > have) {
            // Keep the record begun and read the next window behind it.
            std::memmove(window.data(), window.data() + at, have - at);
            have -= at;
            at = 0;
            const std::size_t got = std::fread(window.data() + have, 1, window.size() - have, in);
            if (got == 0) break;
            have += got;
            continue;
        }
        const std::uint32_t caplen = le32(&window[at + 8]);
        const std::uint8_t* f = &window[at + 16];
        if (caplen >= 42 && f[12] == 0x08 && f[13] == 0x00) {
            voip::StreamIdentity id;
            std::memcpy(id.source, f + 26, 4);
            std::memcpy(id.destination, f + 30, 4);
            id.protocol = f[23];
            id.sourcePort = std::uint32_t(f[34] << 8 | f[35]);
            id.destinationPort = std::uint32_t(f[36] << 8 | f[37]);
            const double time = le32(&window[at]) + le32(&window[at + 4]) * 1e-6;
            table.count(id, time, caplen, le32(&window[at + 12]));
            if (caplen > 42) digest += f[42];
        }
        ++records;
        at += 16 + caplen;
    }
    std::fclose(in);
    return records;
}

// The CPU seconds `work` takes on this thread (the replay and the minimal reader run here), so a busy
// machine's waits do not count; and those of the child processes it waits for (tshark).
double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}
double childrenSeconds() {
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}
double secondsOf(auto&& work, double (*clock)() = threadSeconds) {
    const double start = clock();
    work();
    return clock() - start;
}

// One QuickScan replay of a one-million-frame capture of `streams` RTP streams (the argument: 6, a
// few calls; 220, more stream keys than the stream table's 200 entries, as a busy site's capture holds)
// through the worker (stream list shown, packet list hidden), the minimal reader and tshark's RTP
// stream statistics over the same file, in one run.
void BM_QuickScanReplayAgainstMinimalReaderAndTshark(benchmark::State& state) {
    const std::uint32_t kFrames = benchsmoke::pick(1000000u, 20000u);
    const int kRounds = benchsmoke::pick(5, 1);
    const int streams = static_cast<int>(state.range(0));
    const auto file = rtpCapture(
        "vorne_bench_voip_rtp_" + std::to_string(kFrames) + "_" + std::to_string(streams), kFrames, streams);
    double ours = 0, minimal = 0, theirs = 0;
    std::vector<double> ratios; // minimal reader's rate over ours, a round each
    for (auto _ : state) {
        // Each side runs kRounds times, taking turns, and keeps its fastest round: the first round of
        // either side also pays for faulting in its memory, and a busy machine slows one round, not all.
        // tshark, the slower reference, runs once.
        for (int round = 0; round < kRounds; ++round) {
            voip::VoipTables tables;
            voip::VoipOptions options;
            NullScreen screen;
            voip::PcapReader reader;
            voip::VoipCaptureWorker worker(tables, options, screen);
            options.quickScan = options.replaying = options.receiving = true;
            options.packetListShown = false;
            reader.open(file);
            worker.setReader(&reader);
            const double seconds = secondsOf([&] { worker.run(); });
            const auto frames = tables.read([](const voip::VoipTables& t) { return t.packetsSeen; });
            // Every stream in the table is RTP; with no more streams than entries, each holds all its
            // packets.
            const auto [rtp, rtpStreams] = tables.read([](const voip::VoipTables& t) {
                std::uint32_t n = 0;
                int named = 0;
                for (int i = 0; i < t.streamsInUse; ++i) {
                    const bool isRtp = std::strcmp(t.streams[i].serviceText, "RTP/UDP") == 0;
                    n += isRtp ? t.streams[i].packets : 0;
                    named += isRtp ? 1 : 0;
                }
                return std::pair{n, named == t.streamsInUse};
            });
            if (frames != kFrames || !rtpStreams || (streams <= voip::VoipTables::kStreams && rtp != kFrames))
                state.SkipWithError("the replay did not see every frame as RTP");
            const double oursRate = frames / seconds;
            ours = std::max(ours, oursRate);
            state.PauseTiming();
            std::uint64_t digest = 0;
            std::uint32_t walked = 0;
            MinimalStreamTable table;
            const double minimalSeconds = secondsOf([&] { walked = minimalReader(file, table, digest); });
            benchmark::DoNotOptimize(digest);
            if (table.streams().size() != std::size_t(std::min(streams, voip::VoipTables::kStreams)))
                state.SkipWithError("the minimal reader's stream table does not hold the capture's streams");
            minimal = std::max(minimal, walked / minimalSeconds);
            ratios.push_back((walked / minimalSeconds) / oursRate);
            if (walked != kFrames) state.SkipWithError("the minimal reader did not walk every record");
            if (round == 0) { // tshark takes seconds a round: once is enough for a reference
                const std::string command = "tshark -q -o rtp.heuristic_rtp:TRUE -z rtp,streams -r " +
                                            file.string() + " >/dev/null 2>&1";
                int rc = 0;
                const double tsharkSeconds =
                    secondsOf([&] { rc = std::system(command.c_str()); }, childrenSeconds);
                theirs = rc == 0 ? kFrames / tsharkSeconds : 0.0;
                if (rc != 0) state.SkipWithError("tshark failed (is it installed?)");
            }
            state.ResumeTiming();
        }
    }
    state.counters["ours_frames/s"] = ours;
    state.counters["minimal_frames/s"] = minimal;
    // The same as processor time a frame: ours, the reference's and their ratio (the minimal reader's
    // rate over ours), with the rounds' spread.
    if (ours > 0 && minimal > 0)
        benchref::report(state, "ns_per_frame", 1e9 / ours, "minimal_ns_per_frame", 1e9 / minimal);
    benchref::reportSpread(state, "ratio", ratios);
    state.counters["tshark_frames/s"] = theirs;
    state.counters["ours_over_tshark"] = theirs > 0 ? ours / theirs : 0.0;
}
BENCHMARK(BM_QuickScanReplayAgainstMinimalReaderAndTshark)
    ->Arg(6)
    ->Arg(220)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

} // namespace
