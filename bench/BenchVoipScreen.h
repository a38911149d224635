#pragma once
// Pieces of the VoIP benchmarks: a screen for the capture worker that shows, plays and stops nothing
// (so a run measures the worker alone), and captures of G.711 RTP streams as real calls carry them.

#include "bench/BenchTempDir.h"
#include "voip/CaptureRecord.h"
#include "voip/PcapReader.h"
#include "voip/PcapWriter.h"
#include "voip/VoipCaptureWorker.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace benchvoip {

class NullScreen : public voip::VoipCaptureWorker::Screen {
public:
    void showMessage(const std::string&) override {}
    bool stopRequested() override { return false; }
    void play(const std::uint8_t*, std::size_t, std::uint32_t) override {}
    void runEnded() override {}
    bool reopenReplay(voip::PcapReader&) override { return false; }
};

// The `packet`th Ethernet/IPv4/UDP/RTP frame of `stream` (0..219), as a call carries it: a whole
// datagram (don't-fragment, header checksum), no UDP checksum, G.711 (µ-law for streams 0-2, A-law for
// the others) with 160 bytes of audio. The stream's own addresses, ports and SSRC; its RTP sequence
// number and timestamp start where the stream's own start values put them and advance by 1 and 160 a
// packet, the sequence number wrapping at 16 bits and the timestamp going on across the wrap.
inline std::vector<std::uint8_t> rtpFrame(int stream, std::uint32_t packet) {
    std::vector<std::uint8_t> f(14 + 20 + 8 + 12 + 160, 0xD5);
    for (int i = 0; i < 12; ++i)
        f[static_cast<std::size_t>(i)] = std::uint8_t(0x02 + i + stream);
    auto put16 = [&](std::size_t at, std::uint32_t v) {
        f[at] = std::uint8_t(v >> 8);
        f[at + 1] = std::uint8_t(v);
    };
    put16(12, 0x0800);
    f[14] = 0x45;
    f[15] = 0xB8; // expedited forwarding
    put16(16, 20 + 8 + 12 + 160);
    const auto sequence = static_cast<std::uint16_t>(packet + 4099u * std::uint32_t(stream));
    const std::uint32_t timestamp = 160u * packet + 0x01234567u * std::uint32_t(stream + 1);
    put16(18, sequence); // the IP identification
    put16(20, 0x4000);
    f[22] = 64;
    f[23] = 17;
    put16(24, 0);
    const std::uint8_t src[] = {198, 51, 100, std::uint8_t(10 + stream)}, dst[] = {198, 51, 100, 40};
    std::copy(src, src + 4, f.begin() + 26);
    std::copy(dst, dst + 4, f.begin() + 30);
    std::uint32_t sum = 0;
    for (std::size_t i = 14; i < 34; i += 2)
        sum += std::uint32_t(f[i] << 8 | f[i + 1]);
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    put16(24, ~sum & 0xFFFF);
    put16(34, 40000u + 2u * std::uint32_t(stream));
    put16(36, 30000u + 2u * std::uint32_t(stream));
    put16(38, 8 + 12 + 160);
    put16(40, 0);
    f[42] = 0x80;
    f[43] = stream < 3 ? 0 : 8;
    put16(44, sequence);
    put16(46, timestamp >> 16);
    put16(48, timestamp & 0xFFFF);
    put16(50, 0x1000);
    put16(52, std::uint32_t(stream + 1));
    return f;
}

// A capture of `frames` frames of `streams` RTP streams (at most 220) of 50 packets a second each,
// spread evenly over each 20 ms, written once per name in a folder of the process's own, which goes with
// it.
inline std::filesystem::path rtpCapture(const std::string& name, std::uint32_t frames, int streams = 6) {
    static const BenchTempDir folder;
    const auto p = folder.path / (name + ".pcap");
    if (std::filesystem::exists(p))
        return p;
    voip::PcapWriter writer;
    writer.open(p);
    const auto n = static_cast<std::uint32_t>(streams);
    for (std::uint32_t i = 0; i < frames; ++i) {
        const auto stream = i % n;
        const auto frame = rtpFrame(static_cast<int>(stream), i / n);
        const std::uint64_t us = std::uint64_t(i / n) * 20000 + std::uint64_t(stream) * 20000 / n;
        std::uint8_t header[20];
        voip::writeRecordHeader(header, {std::uint32_t(1700000000 + us / 1000000), std::uint32_t(us % 1000000),
                                         std::uint32_t(frame.size()), std::uint32_t(frame.size())});
        writer.write(header, frame.data(), std::uint32_t(frame.size()));
    }
    writer.close();
    return p;
}

} // namespace benchvoip
