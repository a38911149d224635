#pragma once
// Shared pieces of the VoIP engine's tests: frames built byte by byte, PCAP files written from them,
// outside programs run with their output, a scratch folder.

#include "voip/FrameDissector.h"
#include "voip/VoipRecords.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace voiptest {

inline std::filesystem::path scratch(const std::string& name) {
    const char* out = std::getenv("VORNE_TEST_OUT");
    std::filesystem::path dir = std::filesystem::path(out ? out : "/tmp") / "voip" / (name + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// Runs a shell command; its standard output, and the exit status in `status`.
inline std::string run(const std::string& command, int* status = nullptr) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[4096];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
            out.append(buf, n);
        const int rc = pclose(p);
        if (status)
            *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    } else if (status) {
        *status = -1;
    }
    return out;
}

inline bool have(const std::string& program) {
    int status = 0;
    run("command -v " + program + " >/dev/null 2>&1", &status);
    return status == 0;
}

inline void put16(std::vector<std::uint8_t>& f, std::size_t at, std::uint16_t v) {
    f[at] = std::uint8_t(v >> 8);
    f[at + 1] = std::uint8_t(v);
}

// An Ethernet II frame with an IPv4 header (no options) and a UDP or TCP header before `payload`.
inline std::vector<std::uint8_t> ipv4Frame(std::uint8_t protocol, std::array<std::uint8_t, 4> src, std::array<std::uint8_t, 4> dst,
                                           std::uint16_t sport, std::uint16_t dport,
                                           const std::vector<std::uint8_t>& payload) {
    const std::size_t transport = protocol == 6 ? 20 : protocol == 17 ? 8 : 0;
    std::vector<std::uint8_t> f(14 + 20 + transport + payload.size());
    for (int i = 0; i < 6; ++i) {
        f[i] = std::uint8_t(0x10 + i);
        f[6 + i] = std::uint8_t(0x20 + i);
    }
    put16(f, 12, 0x0800);
    f[14] = 0x45;
    put16(f, 16, std::uint16_t(20 + transport + payload.size()));
    f[22] = 64;
    f[23] = protocol;
    for (int i = 0; i < 4; ++i) {
        f[26 + i] = src[i];
        f[30 + i] = dst[i];
    }
    if (transport) {
        put16(f, 34, sport);
        put16(f, 36, dport);
        if (protocol == 17)
            put16(f, 38, std::uint16_t(8 + payload.size()));
        else
            f[46] = 0x50;
    }
    std::copy(payload.begin(), payload.end(), f.begin() + 34 + transport);
    return f;
}

// An Ethernet II frame with an IPv6 header (no extension headers) and a UDP header before `payload`.
inline std::vector<std::uint8_t> ipv6UdpFrame(std::array<std::uint8_t, 16> src, std::array<std::uint8_t, 16> dst,
                                              std::uint16_t sport, std::uint16_t dport,
                                              const std::vector<std::uint8_t>& payload) {
    std::vector<std::uint8_t> f(14 + 40 + 8 + payload.size());
    for (int i = 0; i < 6; ++i) {
        f[i] = std::uint8_t(0x10 + i);
        f[6 + i] = std::uint8_t(0x20 + i);
    }
    put16(f, 12, 0x86DD);
    f[14] = 0x60;
    put16(f, 18, std::uint16_t(8 + payload.size()));
    f[20] = 17;
    f[21] = 64;
    std::copy(src.begin(), src.end(), f.begin() + 22);
    std::copy(dst.begin(), dst.end(), f.begin() + 38);
    put16(f, 54, sport);
    put16(f, 56, dport);
    put16(f, 58, std::uint16_t(8 + payload.size()));
    std::copy(payload.begin(), payload.end(), f.begin() + 62);
    return f;
}

// An RTP packet (version 2, payload type 0) with `sequence` and 160 payload bytes, each the sequence
// number plus its place plus `base`.
inline std::vector<std::uint8_t> rtpPacket(std::uint16_t sequence, std::uint8_t base = 0) {
    std::vector<std::uint8_t> p(12 + 160);
    p[0] = 0x80;
    p[2] = std::uint8_t(sequence >> 8);
    p[3] = std::uint8_t(sequence);
    const std::uint32_t timestamp = 160u * sequence;
    for (int i = 0; i < 4; ++i)
        p[4 + static_cast<std::size_t>(i)] = std::uint8_t(timestamp >> (24 - 8 * i));
    p[11] = base;
    for (int i = 0; i < 160; ++i)
        p[12 + static_cast<std::size_t>(i)] = std::uint8_t(sequence + i + base);
    return p;
}

struct Record {
    std::uint32_t seconds, microseconds;
    std::vector<std::uint8_t> frame;
    std::uint32_t wireLength = 0; // 0: the frame's size
};

// The stream table's key of the stream a frame belongs to.
inline voip::StreamLookupKey streamOf(const std::vector<std::uint8_t>& frame) {
    voip::FrameInfo info;
    voip::dissectFrame(frame.data(), static_cast<std::uint32_t>(frame.size()), {}, info);
    return voip::StreamLookupKey::of(info);
}

inline void le32(std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        s.push_back(char(v >> (8 * i)));
}

inline std::string pcapHeader(std::uint32_t magic = 0xA1B2C3D4, std::uint16_t major = 2, std::uint16_t minor = 4,
                              std::uint32_t link = 1) {
    std::string s;
    le32(s, magic);
    s.push_back(char(major));
    s.push_back(char(major >> 8));
    s.push_back(char(minor));
    s.push_back(char(minor >> 8));
    le32(s, 0);
    le32(s, 0);
    le32(s, 59000);
    le32(s, link);
    return s;
}

inline std::string pcapRecord(const Record& r) {
    std::string s;
    le32(s, r.seconds);
    le32(s, r.microseconds);
    le32(s, std::uint32_t(r.frame.size()));
    le32(s, r.wireLength ? r.wireLength : std::uint32_t(r.frame.size()));
    s.append(reinterpret_cast<const char*>(r.frame.data()), r.frame.size());
    return s;
}

inline void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

} // namespace voiptest
