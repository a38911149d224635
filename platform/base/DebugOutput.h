#pragma once
// The one debug sink. Lines go out only while the debug setting is on; each line of debugf() starts
// with the tick count as "%08X :: " followed by where it comes from (class and method).
// Output goes to stderr and, once a log file is set, to that file, rotated at a fixed size.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace plat {

class DebugOutput {
public:
    static bool enabled();
    static void setEnabled(bool on);

    // Host path of the log file; empty stops logging to a file. Rotates to "<path>.1" at maxBytes.
    static void setLogFile(const std::string& hostPath, std::size_t maxBytes = 1u << 20);
    // Where lines go besides the file; by default stderr. Tests capture lines here.
    static void setSink(std::function<void(std::string_view)> sink);
    static void resetSink();
    // Writes text as it stands (no prefix), when enabled.
    static void write(std::string_view text);
};

// "%08X :: <where> <formatted text>" and a line end, when enabled.
void debugf(const char* where, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Formatted text exactly as given (the caller supplies any prefix and line end), when enabled.
void debugRaw(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Always-on log line for events that matter whatever the debug setting (link failures, fall-backs).
void logAlways(const char* where, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Hex dump: header, then "%02X " per byte, 16 to a line; at most `cap` bytes (0 = all).
void debugHexDump(const char* header, const std::uint8_t* data, std::size_t length, std::size_t cap = 0);

std::string formatString(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace plat
