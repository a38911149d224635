// The VoIP analyzer's per-record pipeline: one record through dissection, naming, filters, listing and
// the stream table; and a QuickScan replay of a one-million-frame capture of six RTP streams against
// tshark's RTP stream statistics of a smaller capture of the same kind, as a ratio of frame rates in
// one run.

#include "voip/CaptureRecord.h"
#include "voip/PcapReader.h"
#include "voip/PcapWriter.h"
#include "voip/VoipCaptureWorker.h"

#include "bench/BenchVoipScreen.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using benchvoip::NullScreen;

// An Ethernet/IPv4/UDP/RTP frame of `stream` (0..5), G.711 with 160 bytes of audio.
std::vector<std::uint8_t> rtpFrame(int stream, std::uint16_t sequence) {
    std::vector<std::uint8_t> f(14 + 20 + 8 + 12 + 160, 0xD5);
    for (int i = 0; i < 12; ++i)
        f[i] = std::uint8_t(0x02 + i + stream);
    f[12] = 0x08;
    f[13] = 0x00;
    f[14] = 0x45;
    f[16] = 0;
    f[17] = 200;
    f[22] = 64;
    f[23] = 17;
    const std::uint8_t src[] = {198, 51, 100, std::uint8_t(10 + stream)}, dst[] = {198, 51, 100, 40};
    std::copy(src, src + 4, f.begin() + 26);
    std::copy(dst, dst + 4, f.begin() + 30);
    const std::uint16_t sport = std::uint16_t(40000 + 2 * stream), dport = std::uint16_t(30000 + 2 * stream);
    f[34] = std::uint8_t(sport >> 8);
    f[35] = std::uint8_t(sport);
    f[36] = std::uint8_t(dport >> 8);
    f[37] = std::uint8_t(dport);
    f[38] = 0;
    f[39] = 180;
    f[42] = 0x80;
    f[43] = stream < 3 ? 0 : 8;
    f[44] = std::uint8_t(sequence >> 8);
    f[45] = std::uint8_t(sequence);
    f[50] = f[51] = f[52] = 0;
    f[53] = std::uint8_t(stream + 1);
    return f;
}

// A capture of `frames` frames of six RTP streams, written once per size.
std::filesystem::path captureOf(std::uint32_t frames) {
    const auto p = std::filesystem::temp_directory_path() / ("vorne_bench_voip_" + std::to_string(frames) + ".pcap");
    if (std::filesystem::exists(p))
        return p;
    voip::PcapWriter writer;
    writer.open(p);
    for (std::uint32_t i = 0; i < frames; ++i) {
        const int stream = static_cast<int>(i % 6);
        const auto frame = rtpFrame(stream, std::uint16_t(i / 6));
        // Six streams of 50 packets per second each, a little apart.
        const std::uint64_t us = std::uint64_t(i / 6) * 20000 + std::uint64_t(stream) * 1000;
        std::uint8_t header[20];
        voip::writeRecordHeader(header, {std::uint32_t(1700000000 + us / 1000000), std::uint32_t(us % 1000000),
                                         std::uint32_t(frame.size()), std::uint32_t(frame.size())});
        writer.write(header, frame.data(), std::uint32_t(frame.size()));
    }
    writer.close();
    return p;
}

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
        voip::writeRecordHeader(r.data(), {1700000000u, std::uint32_t(s), std::uint32_t(frame.size()), std::uint32_t(frame.size())});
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

// One QuickScan replay of a one-million-frame capture through the worker, then tshark's RTP stream
// statistics of a capture of the same kind cut to 20,000 frames (tshark takes more than half an hour
// over the million); the counters give both frame rates and their ratio.
void BM_QuickScanReplayAgainstTshark(benchmark::State& state) {
    constexpr std::uint32_t kFrames = 1000000, kTsharkFrames = 20000;
    const auto file = captureOf(kFrames);
    const auto tsharkFile = captureOf(kTsharkFrames);
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        voip::VoipTables tables;
        voip::VoipOptions options;
        NullScreen screen;
        voip::PcapReader reader;
        voip::VoipCaptureWorker worker(tables, options, screen);
        options.quickScan = options.replaying = options.receiving = true;
        options.packetListShown = false;
        reader.open(file);
        worker.setReader(&reader);
        const auto start = std::chrono::steady_clock::now();
        worker.run();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const auto frames = tables.read([](const voip::VoipTables& t) { return t.packetsSeen; });
        if (frames != kFrames)
            state.SkipWithError("the replay did not see every frame");
        ours = frames / seconds;
        state.PauseTiming();
        const auto tsharkStart = std::chrono::steady_clock::now();
        const std::string command =
            "tshark -q -o rtp.heuristic_rtp:TRUE -z rtp,streams -r " + tsharkFile.string() + " >/dev/null 2>&1";
        const int rc = std::system(command.c_str());
        const double tsharkSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - tsharkStart).count();
        theirs = rc == 0 ? kTsharkFrames / tsharkSeconds : 0.0;
        if (rc != 0)
            state.SkipWithError("tshark failed (is it installed?)");
        state.ResumeTiming();
    }
    state.counters["ours_frames/s"] = ours;
    state.counters["tshark_frames/s"] = theirs;
    state.counters["ratio"] = theirs > 0 ? ours / theirs : 0.0;
}
BENCHMARK(BM_QuickScanReplayAgainstTshark)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
