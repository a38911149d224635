#pragma once
// Saving the capture: "running.pcap" moved to its save name without ever replacing a file. When the
// name is taken (two captures in one second), "_2", "_3" ... go before ".pcap". The move is checked:
// on failure the capture file stays where it is and the message says what failed.

#include <filesystem>
#include <string>

namespace voip {

struct CaptureFileSave {
    bool saved = false;
    std::filesystem::path savedAs; // the host path the file now has
    std::string message;           // why it failed

    static CaptureFileSave move(const std::filesystem::path& from, const std::filesystem::path& to);
};

} // namespace voip
