#pragma once
// Where the system's port names ("COM6:", "COM7:") live on this host. The program fills the map from
// its command line or settings (--com6 PATH, --com7 PATH) or with the simulator's pseudo-terminals.

#include <string>

class SerialPortMap {
public:
    // Maps a port name to a host device path; an empty path removes the entry.
    static void set(const std::string& portName, const std::string& hostPath);
    static void clear();
    // The host path for a port name: the mapped path, else the name itself when it is already an
    // absolute host path, else empty (no such port here).
    static std::string lookup(const std::string& portName);
    // A command-line option "--com<N>" with its value: maps "COM<N>:" to the path. False for any other
    // option.
    static bool takeOption(const std::string& option, const std::string& value);
};
