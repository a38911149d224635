/*
 * Wires the simulated boards together: COM6 carries the smc board, and COM7 carries the analog and
 * PBX boards, whose instrument, NLJD and RF models read the line model. start loads a scenario
 * file and replays its set records through command. It then opens both links and the audio feed
 * and may start a key-script thread. running_ gates every unsolicited report and key frame, and
 * stopScript shares scriptMutex_, scriptStop_ and scriptWake_ with the script thread.
 */
#include "sim/Simulator.h"

#include "sim/DefaultScenario.h"

#include <chrono>
#include <sstream>
#include <vector>

namespace sim {

// Each link and the RF model get their own seed (seed, seed + 1, seed + 2), so their random
// streams differ.
Simulator::Simulator(SimulatorOptions options)
    : options_(std::move(options)), com6_("COM6", {&smc_}, log_, options_.seed),
      com7_("COM7", {&analog_, &pbx_}, log_, options_.seed + 1), instruments_(analog_, line_),
      nljd_(analog_, line_), rf_(analog_, line_, options_.seed + 2) {
    instruments_.install();
    instruments_.setPush([this](const Reply& reply) { return com7_.send(analog_, reply); });
    AnalogEepromDevices::install(analog_, options_.hardwareLetter);
    nljd_.install();
    rf_.install();
    rf_.setPush([this](const Reply& reply) { return com7_.send(analog_, reply); });
    com6_.setFaults(options_.com6Faults);
    com7_.setFaults(options_.com7Faults);
    log_.echoTo(options_.logTo);
    std::string ignored;
    // The built-in scenario is loaded here with its error ignored, so the line has content even
    // when no scenario file is given.
    line_.parse(kDefaultScenarioText, ignored, kDefaultScenarioName);

    // The analog board's reset output of the PBX board (60): 0 holds it, anything else lets it run;
    // released after a hold, the PBX board starts the decoder it was given.
    analog_.setState(60, {128});
    analog_.setHandler(60, [this](std::uint8_t code, Board::Data data) -> std::optional<Reply> {
        Board::Bytes s = analog_.state(60);
        if (!data.empty()) {
            // held is taken from the state before it is overwritten. Writing 0 then 5 releases the
            // PBX board once; 5 then 7, or 0 then 0, does not.
            const bool held = !s.empty() && s[0] == 0;
            s = {data[0]};
            analog_.setState(60, s);
            if (held && data[0] != 0) pbx_.releaseFromReset();
        }
        return Reply{code, s};
    });
}

Simulator::~Simulator() {
    stop();
}

bool Simulator::start() {
    stop();
    // Cleared so that a reason from an earlier failed start does not outlive a successful one.
    error_.clear();
    if (!options_.scenarioFile.empty() && !line_.load(options_.scenarioFile, error_)) return false;
    // These run while running_ is still false, so they only set board states and send no reports.
    for (const auto& [where, setting] : line_.settings()) {
        std::string why;
        if (!command(setting, why)) {
            error_ = where + ": " + why;
            return false;
        }
    }
    KeyScript script;
    // The script is loaded before any link starts, so a bad script fails without opening a
    // pseudo-terminal.
    if (!options_.scriptFile.empty() && !script.load(options_.scriptFile, error_)) return false;
    if (!com6_.start(error_)) return false;
    if (!com7_.start(error_)) {
        // The link already started is stopped again, so a failed start leaves nothing open.
        com6_.stop();
        return false;
    }
    if (!audioFeed_.start(error_)) {
        com6_.stop();
        com7_.stop();
        return false;
    }
    // Set before the script thread starts, or its first key presses would fail the running_ check.
    running_ = true;
    if (!script.steps().empty()) runScript(script);
    return true;
}

void Simulator::stop() {
    // The script goes first, so it stops sending before the links close.
    stopScript();
    audioFeed_.stop();
    com6_.stop();
    com7_.stop();
    running_ = false;
}

namespace {

// Whole numbers of the command, each in 0..max; false when one is missing, extra or out of range.
bool numbers(std::istringstream& in, std::size_t least, std::size_t most, long max, std::vector<long>& out,
             std::string& why) {
    std::string word;
    while (in >> word) {
        char* end = nullptr;
        // Base 0 also takes hexadecimal and octal: 0x10 reads as 16 and 010 as 8.
        const long v = std::strtol(word.c_str(), &end, 0);
        if (word.empty() || *end != 0 || v < 0 || v > max) {
            why = "bad value '" + word + "' (0.." + std::to_string(max) + ")";
            return false;
        }
        out.push_back(v);
    }
    // All remaining words are consumed, so extra values count against most: power 1 2 3 fails with
    // expected 1 to 2 values.
    if (out.size() < least || out.size() > most) {
        why = "expected " + std::to_string(least) + (most > least ? " to " + std::to_string(most) : "") +
              " values";
        return false;
    }
    return true;
}

std::uint8_t u8(long v) {
    return static_cast<std::uint8_t>(v);
}

} // namespace

bool Simulator::command(const std::string& line, std::string& why) {
    std::istringstream in(line);
    std::string verb;
    if (!(in >> verb)) {
        why = "empty command";
        return false;
    }
    std::vector<long> v;
    if (verb == "power") {
        if (!numbers(in, 1, 2, 255, v, why)) return false;
        const Board::Bytes s = smc_.state(2);
        // With one value the flags byte stays as it is; byte 4 and bytes 5-6, read as one
        // big-endian 16-bit value, carry over from state 2.
        const std::uint8_t flags = v.size() > 1 ? u8(v[1]) : s.at(2);
        smc_.setPowerStatus(flags, u8(v[0]), s.at(4), static_cast<std::uint16_t>(s.at(5) << 8 | s.at(6)));
        report(Port::Com6, smc_, 3);
    } else if (verb == "bias") {
        std::string kind;
        in >> kind;
        const int mode = kind == "off" ? 0 : kind == "dc" ? 1 : kind == "ac" ? 2 : -1;
        if (mode < 0) {
            why = "bias off, dc or ac";
            return false;
        }
        // off takes zero to two values, and dc and ac take one or two. Example: bias dc 40 10 sets
        // mode 1, byte 1 to 40, byte 4 to 0 and byte 5 to 10.
        if (!numbers(in, mode == 0 ? 0 : 1, 2, 255, v, why)) return false;
        Board::Bytes s = analog_.state(24);
        s.resize(7, 0);
        if (s[3] == 0) s[3] = 255; // a maximum never set
        s[0] = u8(mode);
        if (!v.empty()) s[1] = u8(v[0]);
        if (v.size() > 1) {
            s[4] = 0;
            s[5] = u8(v[1]);
        }
        analog_.setState(24, s);
        report(Port::Com7, analog_, 25);
    } else if (verb == "volume") {
        if (!numbers(in, 1, 1, 255, v, why)) return false;
        // Going through the handler of code 28 applies its effects; its reply is dropped and
        // report 29 is sent instead.
        smc_.handle(28, Board::Bytes{u8(v[0])}); // as the board's own buttons set it
        report(Port::Com6, smc_, 29);
    } else if (verb == "source") {
        if (!numbers(in, 1, 1, 255, v, why)) return false;
        smc_.setState(26, {u8(v[0])});
        report(Port::Com6, smc_, 27);
    } else if (verb == "mode") {
        if (!numbers(in, 2, 2, 255, v, why)) return false;
        analog_.setState(36, {u8(v[0]), u8(v[1])});
        report(Port::Com7, analog_, 37);
    } else if (verb == "phone") {
        if (!numbers(in, 2, 3, 255, v, why)) return false;
        pbx_.setPhoneSystem(u8(v[0]), u8(v[1]), v.size() > 2 ? u8(v[2]) : std::uint8_t{0});
        report(Port::Com7, pbx_, 17);
    } else if (verb == "pair") {
        if (!numbers(in, 2, 2, 255, v, why)) return false;
        instruments_.setRelays(u8(v[0]), u8(v[1]));
        report(Port::Com7, analog_, 21);
    } else if (verb == "antenna") {
        if (!numbers(in, 1, 1, 255, v, why)) return false;
        Board::Bytes s = analog_.state(23);
        s.resize(9, 0);
        // Only byte 1 changes; the state is padded to nine bytes first.
        s[1] = u8(v[0]);
        analog_.setState(23, s);
        report(Port::Com7, analog_, 23);
    } else if (verb == "calibration-load") {
        std::string where, extra;
        in >> where;
        if ((where != "in" && where != "out") || (in >> extra)) {
            why = "calibration-load in or out";
            return false;
        }
        instruments_.setCalibrationLoadInserted(where == "in");
    } else if (verb == "silent") {
        std::string name, state;
        in >> name >> state;
        Board* board = name == "smc"   ? static_cast<Board*>(&smc_)
                       : name == "auc" ? static_cast<Board*>(&analog_)
                       : name == "pbx" ? static_cast<Board*>(&pbx_)
                                       : nullptr;
        if (!board || (state != "on" && state != "off")) {
            why = "silent smc, auc or pbx, then on or off";
            return false;
        }
        // No report is sent here; while silent, the board's link sends nothing for it.
        board->setSilent(state == "on");
    } else if (verb == "garble") {
        std::string name, extra;
        // Starts out of range, so a missing number is rejected.
        double rate = -1;
        in >> name >> rate;
        const bool com6 = name == "com6";
        if ((!com6 && name != "com7") || in.fail() || rate < 0 || rate > 1 || (in >> extra)) {
            why = "garble com6 or com7, then the fraction of sent bytes garbled (0-1)";
            return false;
        }
        const Port port = com6 ? Port::Com6 : Port::Com7;
        // Read, change and write back, so the port's other fault settings stay as they are.
        FaultSettings f = faults(port);
        f.garbleRate = rate;
        setFaults(port, f);
    } else {
        why = "unknown command '" + verb +
              "' (power, bias, volume, source, mode, phone, pair, antenna, calibration-load, silent, garble)";
        return false;
    }
    return true;
}

void Simulator::report(Port port, Board& board, std::uint8_t code) {
    if (!running_) return;
    if (const auto reply = board.report(code)) link(port).send(board, *reply);
}

bool Simulator::pressKey(std::uint8_t key) {
    return running_ && com6_.send(smc_, SmcBoard::keyFrame(key));
}

bool Simulator::turnKnob(int steps) {
    return running_ && com6_.send(smc_, SmcBoard::knobFrame(steps));
}

void Simulator::runScript(const KeyScript& script) {
    stopScript();
    {
        std::lock_guard lock(scriptMutex_);
        scriptStop_ = false;
    }
    // The steps are copied into the thread. Each step waits for its time measured from the start,
    // not from the previous step, so slow sends do not push later steps back.
    script_ = std::thread([this, steps = script.steps()] {
        const auto begin = std::chrono::steady_clock::now();
        for (const KeyScript::Step& s : steps) {
            std::unique_lock lock(scriptMutex_);
            if (scriptWake_.wait_until(lock, begin + std::chrono::milliseconds(s.atMs),
                                       [this] { return scriptStop_; }))
                return;
            // Unlocked before sending, so stopScript can set the flag while a key is on its way.
            lock.unlock();
            if (s.kind == KeyScript::Step::Kind::Key)
                pressKey(static_cast<std::uint8_t>(s.value));
            else
                turnKnob(s.value);
        }
    });
}

void Simulator::stopScript() {
    {
        // Set under the mutex before notifying, so a waiting script thread cannot miss it; with no
        // script running, this only sets the flag.
        std::lock_guard lock(scriptMutex_);
        scriptStop_ = true;
    }
    scriptWake_.notify_all();
    if (script_.joinable()) script_.join();
}

} // namespace sim
