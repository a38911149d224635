// libFuzzer target: any file replayed through the windowed PCAP reader. Every record it delivers must
// lie inside the receive buffer and the file; a bad file ends with a message, never a crash. One reader
// (and its window) serves every input, as the screen's one reader serves every file it opens; the input
// file is removed when the process ends.

#include "voip/CaptureRecord.h"
#include "voip/PcapReader.h"

#include <cstdio>
#include <cstdlib>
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
    for (std::uint32_t n = 1; n < 100000; ++n) {
        std::uint32_t delivered = 0;
        if (reader.readRecord(buffer.data(), delivered, n, message) != voip::PcapReader::Step::Record)
            break;
        const voip::CaptureRecordHeader h = voip::readRecordHeader(buffer.data());
        if (h.capturedLength + 20u > buffer.size() || h.capturedLength > size)
            std::abort();
    }
    return 0;
}
