#pragma once
// The launch number: the program's command line read as an unsigned decimal number, which the program
// hands back to the launcher (the device's SignalStarted) when its frame goes and when it exits.

#include <string>

class LaunchSignal {
public:
    // Digits up to the first non-digit; 0 for none (and on overflow).
    static unsigned parse(const std::string& commandLine);
    // Nothing for 0. The device tells its launcher; here it is a log line for whoever started us.
    static void signalStarted(unsigned launchNumber);
    static unsigned signalCount();
    static unsigned lastSignalled();
};
