#pragma once
// The capture worker's screen for the VoIP benchmarks: it shows, plays and stops nothing, so a run
// measures the worker alone.

#include "voip/PcapReader.h"
#include "voip/VoipCaptureWorker.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace benchvoip {

class NullScreen : public voip::VoipCaptureWorker::Screen {
public:
    void showMessage(const std::string&) override {}
    bool stopRequested() override { return false; }
    void play(const std::uint8_t*, std::size_t) override {}
    void runEnded() override {}
    bool reopenReplay(voip::PcapReader&) override { return false; }
};

} // namespace benchvoip
