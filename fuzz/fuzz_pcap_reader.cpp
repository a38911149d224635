// libFuzzer target: any file replayed through the windowed PCAP reader, one record a step or (the last
// byte odd) as QuickScan takes them, the records the window holds whole in place first. Every record it
// delivers must lie inside the receive buffer and the file, and records in place inside what was given;
// a bad file ends with a message, never a crash. One reader (and its window) serves every input, as the
// screen's one reader serves every file it opens; the input file is removed when the process ends.

#include "voip/CaptureRecord.h"
#include "voip/PcapReader.h"

#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <unistd.h>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static voip::PcapReader reader;
    reader.close();
    static const std::string path = [] {
        std::string p = "/tmp/vorne_fuzz_pcap_" + std::to_string(getpid()) + ".pcap";
        std::atexit([] { std::remove(("/tmp/vorne_fuzz_pcap_" + std::to_string(getpid()) + ".pcap").c_str()); });
        return p;
    }();
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        if (size)
            std::fwrite(data, 1, size, f);
        std::fclose(f);
    } else {
        return 0;
    }
    static std::vector<std::uint8_t> buffer(voip::kReceiveBufferBytes);
    if (!reader.open(path))
        return 0;
    std::string message;
    if (!reader.load(message))
        return 0;
    const bool inPlace = size > 0 && (data[size - 1] & 1);
    for (std::uint32_t n = 1; n < 100000; ++n) {
        if (inPlace) {
            const std::span<const std::uint8_t> records = reader.takeWholeRecords(voip::kReceiveBufferBytes);
            std::size_t at = 0;
            while (at < records.size()) {
                if (records.size() - at < voip::PcapReader::kPcapRecordHeaderBytes)
                    std::abort();
                const voip::CaptureRecordHeader h = voip::PcapReader::recordHeader(records.data() + at);
                at += h.headerLength + std::size_t{h.capturedLength};
                if (at > records.size() || h.capturedLength > size)
                    std::abort();
            }
            if (!records.empty())
                continue;
        }
        std::uint32_t delivered = 0;
        if (reader.readRecord(buffer.data(), delivered, n, message) != voip::PcapReader::Step::Record)
            break;
        const voip::CaptureRecordHeader h = voip::readRecordHeader(buffer.data());
        if (h.capturedLength + 20u > buffer.size() || h.capturedLength > size)
            std::abort();
    }
    return 0;
}
