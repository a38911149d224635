// The PCAP writer against the outside tools, and the windowed reader on good, crossing, truncated and
// refused files.

#include "tests/voip/VoipTestSupport.h"
#include "voip/CaptureRecord.h"
#include "voip/PcapReader.h"
#include "voip/PcapWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <span>

using namespace voip;
using voiptest::Record;

namespace {

// `buttons` collects, in order, each text the reader sets on the load button; `last` keeps End
// until readRecord has returned at least once.
struct Replay {
    std::vector<Record> records;
    std::vector<std::string> messages;
    std::vector<std::string> buttons;
    PcapReader::Step last = PcapReader::Step::End;
};

// The file's records as a replay takes them: with `inPlaceBytes` 0 one record a step, copied into the
// receive buffer; else as QuickScan does, the records the window holds whole in place, at most
// `inPlaceBytes` of them a step, and any other record copied.
Replay replay(const std::filesystem::path& path, std::size_t inPlaceBytes = 0) {
    Replay r;
    PcapReader reader;
    // The callback appends each load-button text, so the tests can check the last one and count
    // the loading texts.
    reader.onLoadButtonText = [&](const char* t) { r.buttons.emplace_back(t); };
    EXPECT_TRUE(reader.open(path));
    std::string message;
    // When the header is refused, the load message is the only entry and no records are read.
    if (!reader.load(message)) {
        r.messages.push_back(message);
        return r;
    }
    // One receive buffer of kReceiveBufferBytes is reused for every record that readRecord copies.
    std::vector<std::uint8_t> buffer(kReceiveBufferBytes);
    // `n` numbers the packets from 1 across both paths, so the number passed to readRecord carries
    // on after records taken in place.
    for (std::uint32_t n = 1;;) {
        if (inPlaceBytes > 0) {
            // The span holds whole records back to back, each a header of `headerLength` bytes
            // followed by `capturedLength` frame bytes, and is at most `inPlaceBytes` long.
            const std::span<const std::uint8_t> records = reader.takeWholeRecords(inPlaceBytes);
            EXPECT_LE(records.size(), inPlaceBytes);
            for (std::size_t at = 0; at < records.size(); ++n) {
                const CaptureRecordHeader h = PcapReader::recordHeader(records.data() + at);
                const std::uint8_t* frame = records.data() + at + h.headerLength;
                r.records.push_back(
                    {h.seconds, h.microseconds, std::vector<std::uint8_t>(frame, frame + h.capturedLength), h.wireLength});
                // Steps over the header and the frame to reach the next record's header.
                at += h.headerLength + h.capturedLength;
                EXPECT_LE(at, records.size()) << "a record in place runs past the records given";
            }
            // Records taken in place loop back for more; an empty span falls through to
            // readRecord, which copies one record or reports the end or an error.
            if (!records.empty())
                continue;
        }
        std::uint32_t delivered = 0;
        // A step other than Record ends the replay; its message, if any, becomes the replay's only
        // message.
        r.last = reader.readRecord(buffer.data(), delivered, n++, message);
        if (r.last != PcapReader::Step::Record) {
            if (!message.empty())
                r.messages.push_back(message);
            break;
        }
        const CaptureRecordHeader h = readRecordHeader(buffer.data());
        EXPECT_EQ(h.headerLength, 20);
        // `delivered` is 16 plus the captured length rounded up to a multiple of 4: 100 captured
        // bytes give 116, and 101 give 120.
        EXPECT_EQ(delivered, (h.capturedLength + 19) & ~3u);
        r.records.push_back({h.seconds, h.microseconds,
                             std::vector<std::uint8_t>(buffer.begin() + 20, buffer.begin() + 20 + h.capturedLength),
                             h.wireLength});
    }
    return r;
}

// One record a step, and in place as QuickScan takes them (whole windows, and a few records a step).
constexpr std::size_t kReplayModes[] = {0, kReceiveBufferBytes, 5000};

// Bytes run seed, seed+7, seed+14, wrapping at 256, so records with different seeds differ and a
// byte taken from the wrong place shows.
std::vector<std::uint8_t> frameOf(std::size_t size, std::uint8_t seed) {
    std::vector<std::uint8_t> f(size);
    for (std::size_t i = 0; i < size; ++i)
        f[i] = std::uint8_t(seed + i * 7);
    return f;
}

} // namespace

// Writes five UDP frames, then checks the 24-byte file header byte for byte: the magic 0xA1B2C3D4
// little-endian, version 2.4, zero time zone and accuracy, snap length 0xE678 (59000) and link
// type 1, Ethernet.
TEST(PcapFile, WriterMakesFilesTheToolsReadWithoutWarnings) {
    const auto dir = voiptest::scratch("pcapwriter");
    const auto path = dir / "out.pcap";
    PcapWriter w;
    ASSERT_TRUE(w.open(path));
    for (std::uint32_t i = 0; i < 5; ++i) {
        const auto frame = voiptest::ipv4Frame(17, {10, 0, 0, 1}, {10, 0, 0, 2}, 40000, 40002, frameOf(172, std::uint8_t(i)));
        std::uint8_t header[20];
        // Seconds count up from 1700000000 and microseconds by 1000 per record; the captured and
        // wire lengths are both the frame size.
        writeRecordHeader(header, {1700000000 + i, 1000 * i, std::uint32_t(frame.size()), std::uint32_t(frame.size())});
        ASSERT_TRUE(w.write(header, frame.data(), std::uint32_t(frame.size())));
    }
    ASSERT_TRUE(w.close());
    std::ifstream f(path, std::ios::binary);
    std::vector<unsigned char> head(24);
    f.read(reinterpret_cast<char*>(head.data()), 24);
    const std::vector<unsigned char> expected = {0xd4, 0xc3, 0xb2, 0xa1, 2, 0, 4, 0, 0, 0, 0, 0,
                                                 0,    0,    0,    0,    0x78, 0xe6, 0, 0, 1, 0, 0, 0};
    EXPECT_EQ(head, expected);
    // The header check above runs even when the external tools are missing; only the tool checks
    // are skipped.
    if (!voiptest::have("capinfos") || !voiptest::have("tshark"))
        GTEST_SKIP() << "skipped: tshark is not installed";
    const std::string info = voiptest::run("capinfos -t -E -l -c " + path.string() + " 2>&1");
    EXPECT_NE(info.find("pcap"), std::string::npos) << info;
    EXPECT_NE(info.find("Ethernet"), std::string::npos) << info;
    EXPECT_NE(info.find("59000"), std::string::npos) << info;
    EXPECT_NE(info.find("Number of packets:   5"), std::string::npos) << info;
    int status = -1;
    // (tshark's note about running as root is no warning about the file.)
    const std::string read =
        voiptest::run("tshark -r " + path.string() + " 2>&1 >/dev/null | grep -v 'Running as user'", &status);
    EXPECT_EQ(read, "") << "tshark warned: " << read;
}

TEST(PcapFile, WriterReportsAFileItCannotOpen) {
    PcapWriter w;
    // Opening a path in a folder that does not exist fails, marks the writer failed, and makes a
    // later write return false.
    EXPECT_FALSE(w.open("/nonexistent-folder/x.pcap"));
    EXPECT_TRUE(w.failed());
    const std::uint8_t header[20] = {};
    EXPECT_FALSE(w.write(header, header, 4));
}

// Each refused header gives the fixed prefix followed by its own line: a 23-byte header, the
// byte-swapped magic, another magic, a pcapng-style block start, major version 3, minor version 3
// and link type 105.
TEST(PcapFile, ReaderRefusesOtherVariantsWithTheMessages) {
    const auto dir = voiptest::scratch("pcaprefuse");
    struct Case {
        std::string bytes;
        const char* message;
    } cases[] = {
        {voiptest::pcapHeader().substr(0, 23), "PCAP File Header too small."},
        {voiptest::pcapHeader(0xD4C3B2A1), "Magic Number incorrect"},
        {voiptest::pcapHeader(0xA1B23C4D), "Magic Number incorrect"},
        {std::string("\x0a\x0d\x0d\x0a", 4) + std::string(24, '\0'), "Magic Number incorrect"},
        {voiptest::pcapHeader(0xA1B2C3D4, 3), "Unsupported Major Version\r\nVersion 2.4 Supported"},
        {voiptest::pcapHeader(0xA1B2C3D4, 2, 3), "Unsupported Minor Version\r\nVersion 2.4 Supported"},
        {voiptest::pcapHeader(0xA1B2C3D4, 2, 4, 105), "Unsupported Network Type\r\nNetwork Type 1 Supported"},
    };
    for (const Case& c : cases) {
        voiptest::writeFile(dir / "bad.pcap", c.bytes);
        const Replay r = replay(dir / "bad.pcap");
        ASSERT_EQ(r.messages.size(), 1u);
        EXPECT_EQ(r.messages[0], std::string("Error! Invalid PCAP File Header\r\n") + c.message);
        EXPECT_TRUE(r.records.empty());
    }
    // Exactly a header: loads, shows "Stop File" and ends at once.
    voiptest::writeFile(dir / "empty.pcap", voiptest::pcapHeader());
    const Replay r = replay(dir / "empty.pcap");
    EXPECT_TRUE(r.messages.empty());
    EXPECT_TRUE(r.records.empty());
    EXPECT_EQ(r.buttons.back(), "Stop File");
}

TEST(PcapFile, RecordsCrossingTheWindowEndAreReadWhole) {
    const auto dir = voiptest::scratch("pcapcross");
    // Fill up to just before the window end, then place a straddling header, then a 9,000-byte
    // crossing record in the next window.
    std::vector<Record> records;
    std::string file = voiptest::pcapHeader();
    std::uint8_t seed = 0;
    auto add = [&](std::size_t size) {
        // Microseconds are set to the record index, so the comparison below also checks that the
        // order is kept.
        records.push_back({1700000000u, std::uint32_t(records.size()), frameOf(size, seed++)});
        file += voiptest::pcapRecord(records.back());
    };
    // Adds 1500-byte frames while one more 16-byte header and frame would still end before
    // kWindowBytes - 8.
    while (file.size() + 16 + 1500 < PcapReader::kWindowBytes - 8)
        add(1500);
    // For example, with file.size() at kWindowBytes - 1000, the frame is 976 bytes, and after its
    // 16-byte header the file ends 8 bytes short of the window.
    add(PcapReader::kWindowBytes - 8 - file.size() - 16); // the next header starts 8 bytes before the end
    add(200);                                               // straddling header
    // Fills the second window to within about 3000 bytes of its end, so the 9000-byte record that
    // follows must cross it.
    while (file.size() + 16 + 1500 < 2 * PcapReader::kWindowBytes - 3000)
        add(1500);
    add(9000); // crosses the second window end
    add(60);
    voiptest::writeFile(dir / "cross.pcap", file);
    for (const std::size_t mode : kReplayModes) {
        SCOPED_TRACE("in place: " + std::to_string(mode));
        const Replay r = replay(dir / "cross.pcap", mode);
        // gtest evaluates the streamed `messages[0]` only when the expectation fails, that is,
        // only when there is a message to show.
        EXPECT_TRUE(r.messages.empty()) << r.messages[0];
        ASSERT_EQ(r.records.size(), records.size());
        for (std::size_t i = 0; i < records.size(); ++i) {
            ASSERT_EQ(r.records[i].frame, records[i].frame) << i;
            ASSERT_EQ(r.records[i].microseconds, records[i].microseconds) << i;
        }
        // The file spans more than two windows, and the replay must have set the loading text at
        // least three times.
        EXPECT_GE(std::count(r.buttons.begin(), r.buttons.end(), "!!LOADING!!"), 3);
    }
    // A 12,000-byte record crossing the end stops the replay with the jumbo message.
    std::string jumbo = voiptest::pcapHeader();
    std::vector<Record> small;
    // Fills the first window to within about 2000 bytes of its end, so the 12000-byte record
    // crosses it; the replay must stop with Jumbo at packet number small.size() + 1.
    while (jumbo.size() + 16 + 1500 < PcapReader::kWindowBytes - 2000) {
        small.push_back({1u, 0u, frameOf(1500, 1)});
        jumbo += voiptest::pcapRecord(small.back());
    }
    jumbo += voiptest::pcapRecord({1u, 0u, frameOf(12000, 2)});
    voiptest::writeFile(dir / "jumbo.pcap", jumbo);
    for (const std::size_t mode : kReplayModes) {
        SCOPED_TRACE("in place: " + std::to_string(mode));
        const Replay j = replay(dir / "jumbo.pcap", mode);
        EXPECT_EQ(j.last, PcapReader::Step::Jumbo);
        EXPECT_EQ(j.records.size(), small.size());
        ASSERT_EQ(j.messages.size(), 1u);
        EXPECT_EQ(j.messages[0], "Error! Invalid PCAP File Packet\r\nJumbo Frames larger than 1522bytes not supported\r\n"
                                 "Packet Number: " + std::to_string(small.size() + 1) + "\r\nPacket Length reported: 12000");
    }
}

TEST(PcapFile, ATruncatedTailOrAnOversizeRecordIsReportedNotReadFromStaleBytes) {
    const auto dir = voiptest::scratch("pcaptrunc");
    std::string file = voiptest::pcapHeader();
    for (int i = 0; i < 3; ++i)
        file += voiptest::pcapRecord({1u, std::uint32_t(i), frameOf(100, std::uint8_t(i))});
    // Each record is a 16-byte header plus 100 frame bytes, 116 in all; keeping `cut` bytes of the
    // third record leaves 10 bytes (part of its header) or 66 bytes (the whole header and 50 frame
    // bytes).
    for (std::size_t cut : {std::size_t{10}, std::size_t{16 + 50}})
        for (const std::size_t mode : kReplayModes) {
            SCOPED_TRACE("cut " + std::to_string(cut) + ", in place: " + std::to_string(mode));
            voiptest::writeFile(dir / "cut.pcap", file.substr(0, file.size() - 116 + cut));
            const Replay r = replay(dir / "cut.pcap", mode);
            EXPECT_EQ(r.records.size(), 2u);
            EXPECT_EQ(r.last, PcapReader::Step::CutShort);
            ASSERT_EQ(r.messages.size(), 1u);
            EXPECT_NE(r.messages[0].find("cut short in packet 3"), std::string::npos) << r.messages[0];
        }
    // A third record claiming more than the receive buffer holds stops the replay after the two before.
    std::string oversize = file.substr(0, file.size() - 116);
    std::string header = voiptest::pcapRecord({1u, 2u, frameOf(100, 2)}).substr(0, 16);
    const std::uint32_t claimed = 700000;
    // Offset 8 of the 16-byte record header is the captured-length field; memcpy writes 700000
    // there in the host's byte order.
    std::memcpy(header.data() + 8, &claimed, 4);
    voiptest::writeFile(dir / "oversize.pcap", oversize + header + std::string(100, 'x'));
    for (const std::size_t mode : kReplayModes) {
        SCOPED_TRACE("in place: " + std::to_string(mode));
        const Replay r = replay(dir / "oversize.pcap", mode);
        EXPECT_EQ(r.records.size(), 2u);
        EXPECT_EQ(r.last, PcapReader::Step::Oversize);
        ASSERT_EQ(r.messages.size(), 1u);
        EXPECT_EQ(r.messages[0], "Error! Invalid PCAP File Packet\r\nPacket Number: 3\r\nPacket Length reported: 700000");
    }
}

// Converts a sample capture to pcapng and back with editcap: the pcapng file is refused with the
// magic-number message, and the converted pcap replays all 1103 records.
TEST(PcapFile, TsharkConvertedFilesReplayRecordForRecord) {
    if (!voiptest::have("editcap"))
        GTEST_SKIP() << "skipped: tshark is not installed";
    const auto dir = voiptest::scratch("pcapeditcap");
    const std::string in = VORNE_VOIP_TEST_DIR "/captures/a_sip_call_pcmu.pcap";
    // pcapng is refused; its conversion back to pcap replays with every record.
    voiptest::run("editcap -F pcapng " + in + " " + (dir / "a.pcapng").string());
    voiptest::run("editcap -F pcap " + (dir / "a.pcapng").string() + " " + (dir / "a.pcap").string());
    // `.at(0)` throws instead of reading past the end if no message was recorded.
    EXPECT_EQ(replay(dir / "a.pcapng").messages.at(0), "Error! Invalid PCAP File Header\r\nMagic Number incorrect");
    const Replay r = replay(dir / "a.pcap");
    EXPECT_TRUE(r.messages.empty());
    EXPECT_EQ(r.records.size(), 1103u);
}
