// libFuzzer target: any bytes as a captured frame through the worker's per-record pipeline (dissection,
// naming by port with its payload scans, filters, listing, the stream table and the listening path),
// with the fuzzer's first byte choosing the options.

#include "voip/CaptureRecord.h"
#include "voip/FrameDissector.h"
#include "voip/PacketClassifier.h"
#include "voip/PcapReader.h"
#include "voip/VoipCaptureWorker.h"

#include <cstring>
#include <vector>

namespace {

class NullScreen : public voip::VoipCaptureWorker::Screen {
public:
    void showMessage(const std::string&) override {}
    bool stopRequested() override { return false; }
    void play(const std::uint8_t*, std::size_t, std::uint32_t) override {}
    void runEnded() override {}
    bool reopenReplay(voip::PcapReader&) override { return false; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > 4000)
        return 0;
    const std::uint8_t choice = data[0];
    ++data;
    --size;
    // The frame alone, in a buffer of exactly its size, so a read beyond it is caught.
    std::vector<std::uint8_t> frame(data, data + size);
    voip::FrameInfo info;
    voip::dissectFrame(frame.data(), std::uint32_t(frame.size()), {bool(choice & 1), bool(choice & 2)}, info);
    voip::serviceByPort({info.sourcePort, info.destinationPort, info.ipProtocol, info.payload, info.payloadLength},
                        info.serviceIndex);

    static voip::VoipTables tables;
    static voip::VoipOptions options;
    static NullScreen screen;
    static voip::VoipCaptureWorker worker(tables, options, screen);
    options.all = choice & 1;
    options.notEthernet2 = choice & 2;
    options.suspect = choice & 4;
    options.voipPorts = choice & 8;
    options.listen = choice & 16;
    options.audioFilter = choice & 32;
    options.codec = (choice >> 6) & 3;
    options.receiving = true;
    if (choice & 16)
        tables.write([&](voip::VoipTables& t) { t.selectStream(0); });
    std::vector<std::uint8_t> record(20 + size);
    voip::writeRecordHeader(record.data(), {1u, 2u, std::uint32_t(size), std::uint32_t(size)});
    std::memcpy(record.data() + 20, data, size);
    worker.processRecord(record.data());
    return 0;
}
