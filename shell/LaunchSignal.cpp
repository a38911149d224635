/*
 * Reads a launch number from the command line and records each nonzero signal in two process-wide
 * atomics, a count and the last number, which the getters read. Each signal is also logged.
 */
#include "shell/LaunchSignal.h"

#include "platform/base/DebugOutput.h"

#include <atomic>
#include <cctype>
#include <limits>

namespace {
std::atomic<unsigned> count{0};
std::atomic<unsigned> last{0};
} // namespace

unsigned LaunchSignal::parse(const std::string& commandLine) {
    unsigned long long value = 0;
    for (char c : commandLine) {
        // A leading non-digit gives 0, and "12ab" gives 12.
        if (!std::isdigit(static_cast<unsigned char>(c))) break;
        value = value * 10 + static_cast<unsigned>(c - '0');
        // The check runs after each digit. For example, with a 32-bit unsigned, "4294967296"
        // returns 0.
        if (value > std::numeric_limits<unsigned>::max()) return 0;
    }
    return static_cast<unsigned>(value);
}

void LaunchSignal::signalStarted(unsigned launchNumber) {
    if (launchNumber == 0) return;
    count.fetch_add(1);
    last.store(launchNumber);
    plat::logAlways("LaunchSignal", "SignalStarted(%u)", launchNumber);
}

unsigned LaunchSignal::signalCount() {
    return count.load();
}

unsigned LaunchSignal::lastSignalled() {
    return last.load();
}
