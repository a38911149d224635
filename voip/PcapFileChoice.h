#pragma once
// The PCAP file the operator chose for a replay: the device path and the chosen flag. The "Open PCAP
// File" chooser sets both; the VoIP analyzer loads the path on "Run File" and clears the choice when
// a run ends.

#include <mutex>
#include <string>

namespace voip {

class PcapFileChoice {
public:
    static PcapFileChoice& instance();

    void choose(std::string path);
    void clear();
    bool chosen() const;
    std::string path() const;

private:
    mutable std::mutex mutex_;
    std::string path_;
    bool chosen_ = false;
};

} // namespace voip
