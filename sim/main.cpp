// vorne-boardsim: the three boards on two pseudo-terminals, until SIGINT or SIGTERM.

#include "sim/Simulator.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <unistd.h>

namespace {

// Self-pipe: onSignal writes the write end and waitForEnd polls the read end; both stay -1 until
// main creates the pipe.
int signalPipe[2] = {-1, -1};

// Only the self-pipe write happens in the handler; main does the rest.
void onSignal(int) {
    const int saved = errno;
    const char c = 1;
    // write is async-signal-safe; its result is ignored, and errno is restored for the code the
    // signal interrupted.
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &c, 1);
    errno = saved;
}

void usage(std::FILE* to) {
    std::fprintf(to, "usage: vorne-boardsim [options]\n"
                     "  --scenario FILE     line scenario (default: the built-in default.scn)\n"
                     "  --script FILE       key script: lines 'at MS key CODE' and 'at MS knob STEPS'\n"
                     "  --pace              send no faster than 115200 baud\n"
                     "  --garble RATE       fraction of sent bytes garbled (0-1)\n"
                     "  --split             write every byte on its own\n"
                     "  --bad-sum RATE      fraction of frames sent with a wrong sum\n"
                     "  --unknown RATE      fraction of replies preceded by a frame with a refused code\n"
                     "  --delay MS          delay every reply\n"
                     "  --silent BOARD      smc, auc or pbx answers nothing (may repeat)\n"
                     "  --version BOARD=M.mm[,STAMP]  application version (and yymmddhhmm stamp)\n"
                     "  --seed N            seed for the fault choices\n"
                     "  --hardware LETTER   the analog board's hardware-id letter (default G; E = legacy)\n"
                     "  --transmitter-timeout MS  the transmitter falls idle when the host is quiet this long\n"
                     "  --log               print every frame to stderr\n"
                     "  --commands          read 'key CODE', 'knob STEPS' and the state commands\n"
                     "                        (power, bias, volume, source, mode, phone, pair, antenna,\n"
                     "                        calibration-load, silent BOARD on|off) from standard input\n");
}

bool rate(const char* text, double& out) {
    char* end = nullptr;
    out = std::strtod(text, &end);
    // Only a whole-string number in [0, 1] passes: "" fails on *text, "0.5x" fails on *end, and
    // "1.5" is out of range.
    return *text && *end == '\0' && out >= 0.0 && out <= 1.0;
}

sim::Board* boardNamed(sim::Simulator& s, const std::string& name) {
    if (name == "smc") return &s.smc();
    if (name == "auc" || name == "analog") return &s.analog();
    if (name == "pbx") return &s.pbx();
    return nullptr;
}

// One command line from standard input: "key CODE" presses a front-panel key, "knob STEPS" turns the
// knob, the rest are the boards' state commands (Simulator::command). A refused line is reported.
void runCommand(sim::Simulator& s, const std::string& line) {
    char word[8] = {};
    int value = 0;
    char extra = 0;
    // word holds at most 7 characters. %c catches trailing text, so "key 5 x" gives n == 3 and
    // goes to Simulator::command. A blank line gives EOF or 0 and is ignored. "key 300" and "power
    // 80" also fall to command, which decides whether to take them.
    const int n = std::sscanf(line.c_str(), " %7s %d %c", word, &value, &extra);
    bool done = false;
    if (n == 2 && std::strcmp(word, "key") == 0 && value >= 0 && value <= 255)
        done = s.pressKey(static_cast<std::uint8_t>(value));
    else if (n == 2 && std::strcmp(word, "knob") == 0 && value >= -128 && value <= 127)
        done = s.turnKnob(value);
    else if (n <= 0)
        return;
    else {
        std::string why;
        done = s.command(line, why);
        if (!done) {
            std::fprintf(stderr, "vorne-boardsim: refused '%s': %s\n", line.c_str(), why.c_str());
            return;
        }
    }
    // Reached for key and knob, where done is false when the simulator is not running or the line
    // refused the frame, and for commands that were taken.
    std::fprintf(stderr, "vorne-boardsim: %s '%s'\n", done ? "done" : "refused", line.c_str());
}

// Until SIGINT or SIGTERM; with commands, also serves standard input until it closes.
void waitForEnd(sim::Simulator& s, bool commands) {
    // Holds a partial line between reads until its newline arrives.
    std::string pending;
    bool input = commands;
    for (;;) {
        pollfd fds[2] = {{signalPipe[0], POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
        // With one fd, standard input is left out once it has closed or when commands are off. On
        // EINTR the loop polls again, and the signal's byte in the pipe then ends it; any other
        // poll error ends the wait as a signal would.
        if (::poll(fds, input ? 2 : 1, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (fds[0].revents) return;
        if (!input || !fds[1].revents) continue;
        char buffer[256];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        // End of file or a read error stops input polling only; a last line without a newline is
        // never run.
        if (got <= 0) {
            input = false; // closed: keep running until a signal
            continue;
        }
        pending.append(buffer, static_cast<std::size_t>(got));
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1))
            runCommand(s, pending.substr(0, end));
    }
}

} // namespace

int main(int argc, char** argv) {
    sim::SimulatorOptions options;
    sim::FaultSettings faults;
    std::vector<std::string> silent, versions;
    bool commands = false;
    unsigned transmitterTimeoutMs = sim::TracerTransmitter::kDefaultTimeoutMs;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Options matched with && hasValue fall through to "unknown option" when they come last,
        // while --garble, --bad-sum, --unknown and --transmitter-timeout report a missing value.
        const bool hasValue = i + 1 < argc;
        const auto bad = [&] {
            std::fprintf(stderr, "vorne-boardsim: bad or missing value for %s\n", a.c_str());
            usage(stderr);
            return 2;
        };
        if (a == "--help" || a == "-h") {
            usage(stdout);
            return 0;
        } else if (a == "--scenario" && hasValue) {
            options.scenarioFile = argv[++i];
        } else if (a == "--script" && hasValue) {
            options.scriptFile = argv[++i];
        } else if (a == "--pace") {
            faults.pace = true;
        } else if (a == "--split") {
            faults.splitBytes = true;
        } else if (a == "--garble") {
            if (!hasValue || !rate(argv[++i], faults.garbleRate)) return bad();
        } else if (a == "--bad-sum") {
            if (!hasValue || !rate(argv[++i], faults.badSumRate)) return bad();
        } else if (a == "--unknown") {
            if (!hasValue || !rate(argv[++i], faults.unknownCodeRate)) return bad();
        } else if (a == "--delay" && hasValue) {
            // No check is made: text that is not a number gives a delay of 0.
            faults.delayMs = static_cast<std::uint32_t>(std::strtoul(argv[++i], nullptr, 10));
        } else if (a == "--silent" && hasValue) {
            silent.push_back(argv[++i]);
        } else if (a == "--version" && hasValue) {
            versions.push_back(argv[++i]);
        } else if (a == "--seed" && hasValue) {
            // Base 0 takes C prefixes: "0x10" gives 16 and "010" gives 8.
            options.seed = static_cast<std::uint32_t>(std::strtoul(argv[++i], nullptr, 0));
        } else if (a == "--hardware" && hasValue) {
            const std::string letter = argv[++i];
            if (letter.size() != 1) return bad();
            options.hardwareLetter = letter[0];
        } else if (a == "--transmitter-timeout") {
            if (!hasValue) return bad();
            char* end = nullptr;
            const unsigned long ms = std::strtoul(argv[++i], &end, 10);
            // An empty value leaves end at the start, so *end is '\0' and ms is 0, which is
            // refused. The range is 1 to 3,600,000 ms.
            if (*end != '\0' || ms == 0 || ms > 3600000) return bad();
            transmitterTimeoutMs = static_cast<unsigned>(ms);
        } else if (a == "--log") {
            options.logTo = stderr;
        } else if (a == "--commands") {
            commands = true;
        } else {
            std::fprintf(stderr, "vorne-boardsim: unknown option %s\n", a.c_str());
            usage(stderr);
            return 2;
        }
    }
    // Both links get the same fault settings.
    options.com6Faults = faults;
    options.com7Faults = faults;

    sim::Simulator simulator(options);
    // The watcher already runs from the Simulator's constructor, so this takes effect at its next
    // check; the callback captures its own copy of the value.
    simulator.transmitter().setTimeoutMs(transmitterTimeoutMs);
    simulator.transmitter().setOnTimeout([transmitterTimeoutMs] {
        std::fprintf(stderr, "vorne-boardsim: transmitter idle: the host sent nothing for %u ms\n",
                     transmitterTimeoutMs);
    });
    for (const std::string& name : silent) {
        sim::Board* b = boardNamed(simulator, name);
        // The comma expression prints the message, then exits with status 2.
        if (!b) return std::fprintf(stderr, "vorne-boardsim: no board '%s'\n", name.c_str()), 2;
        b->setSilent(true);
    }
    for (const std::string& v : versions) {
        const auto eq = v.find('=');
        sim::Board* b = eq == std::string::npos ? nullptr : boardNamed(simulator, v.substr(0, eq));
        int major = 0, minor = 0;
        char stamp[11] = {};
        // eq + 1 is only used when a board was found. "smc=1.23" gives n == 2, with major 1 and
        // minor 23; major takes one digit, minor up to two, and the stamp up to ten digits after a
        // comma.
        const int n = b ? std::sscanf(v.c_str() + eq + 1, "%1d.%2d,%10[0-9]", &major, &minor, stamp) : 0;
        if (n < 2) return std::fprintf(stderr, "vorne-boardsim: bad --version '%s'\n", v.c_str()), 2;
        sim::FirmwareIdentity id = b->application();
        id.major = major;
        id.minor = minor;
        // Without a stamp, the stamp the board already had is kept.
        if (n == 3) id.stamp = stamp;
        b->setApplication(id);
    }

    // The pipe exists before the handlers are installed, so onSignal never writes to -1.
    if (pipe2(signalPipe, O_CLOEXEC) != 0) return std::perror("pipe2"), 1;
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    // sa_flags is 0, so an interrupted poll returns EINTR rather than restarting.
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
    // Writing to a peer that has gone then fails with an error instead of ending the process.
    std::signal(SIGPIPE, SIG_IGN);

    if (!simulator.start()) {
        std::fprintf(stderr, "vorne-boardsim: %s\n", simulator.error().c_str());
        return 1;
    }
    std::printf("COM6: %s\nCOM7: %s\nAudio: %s\n", simulator.com6Path().c_str(), simulator.com7Path().c_str(),
                simulator.audioPath().c_str());
    // The flush sends the paths at once even when stdout is a pipe and so fully buffered.
    std::fflush(stdout);

    waitForEnd(simulator, commands);
    // Stopping here rather than in the destructor ends the boards' threads while main still owns
    // the pipe and streams.
    simulator.stop();
    return 0;
}
