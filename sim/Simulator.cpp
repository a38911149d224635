#include "sim/Simulator.h"

#include "sim/DefaultScenario.h"

#include <chrono>

namespace sim {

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
    line_.parse(kDefaultScenarioText, ignored, kDefaultScenarioName);

    // The analog board's reset output of the PBX board (60): 0 holds it, anything else lets it run;
    // released after a hold, the PBX board starts the decoder it was given.
    analog_.setState(60, {128});
    analog_.setHandler(60, [this](std::uint8_t code, Board::Data data) -> std::optional<Reply> {
        Board::Bytes s = analog_.state(60);
        if (!data.empty()) {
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
    error_.clear();
    if (!options_.scenarioFile.empty() && !line_.load(options_.scenarioFile, error_)) return false;
    KeyScript script;
    if (!options_.scriptFile.empty() && !script.load(options_.scriptFile, error_)) return false;
    if (!com6_.start(error_)) return false;
    if (!com7_.start(error_)) {
        com6_.stop();
        return false;
    }
    if (!audioFeed_.start(error_)) {
        com6_.stop();
        com7_.stop();
        return false;
    }
    running_ = true;
    if (!script.steps().empty()) runScript(script);
    return true;
}

void Simulator::stop() {
    stopScript();
    audioFeed_.stop();
    com6_.stop();
    com7_.stop();
    running_ = false;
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
    script_ = std::thread([this, steps = script.steps()] {
        const auto begin = std::chrono::steady_clock::now();
        for (const KeyScript::Step& s : steps) {
            std::unique_lock lock(scriptMutex_);
            if (scriptWake_.wait_until(lock, begin + std::chrono::milliseconds(s.atMs),
                                       [this] { return scriptStop_; }))
                return;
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
        std::lock_guard lock(scriptMutex_);
        scriptStop_ = true;
    }
    scriptWake_.notify_all();
    if (script_.joinable()) script_.join();
}

} // namespace sim
