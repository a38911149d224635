#pragma once
// A capture driver without a network: its one adapter replays a PCAP file as capture records, as the
// libpcap back-end delivers them live. For tests and for a demo without the device's network port.
// Paced, each buffer waits out the recorded time of its frames (sleeping); unpaced, buffers follow at
// once. The adapter's receive fails at the end of the file, which ends the run.

#include "platform/base/PacketDriver.h"

#include <filesystem>
#include <string>

namespace voip {

class PcapReplayDriver : public plat::PacketDriver {
public:
    PcapReplayDriver(std::filesystem::path file, std::string adapterName, bool paced);

    void load() override {}
    void unload() override {}
    bool adapterNames(char* buffer, std::size_t size) override;
    std::unique_ptr<plat::PacketAdapter> open(const std::string& name) override;

private:
    std::filesystem::path file_;
    std::string adapterName_;
    bool paced_;
};

} // namespace voip
