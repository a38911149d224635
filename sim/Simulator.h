#pragma once
// The board simulator: the SMC board on one pseudo-terminal ("COM6:"), the analog and PBX boards on
// another ("COM7:"), the line model they measure, a key script, fault injection and a frame log.
//
//   sim::Simulator sim;            // or sim::Simulator sim(options);
//   if (!sim.start()) fail(sim.error());
//   open(sim.com6Path()) ...       // the host's serial code opens the slave paths
//   sim.pressKey(32);
//   sim.stop();                    // also done by the destructor

#include "sim/AnalogBoard.h"
#include "sim/AnalogEepromDevices.h"
#include "sim/AnalogInstruments.h"
#include "sim/AnalogNljd.h"
#include "sim/AnalogRf.h"
#include "sim/FaultSettings.h"
#include "sim/FrameLog.h"
#include "sim/KeyScript.h"
#include "sim/LineAudio.h"
#include "sim/LineAudioFeed.h"
#include "sim/LineModel.h"
#include "sim/Link.h"
#include "sim/PbxBoard.h"
#include "sim/SmcBoard.h"
#include "sim/TracerTransmitter.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace sim {

enum class Port { Com6, Com7 };

struct SimulatorOptions {
    std::string scenarioFile;   // empty: the built-in default scenario
    std::string scriptFile;     // empty: no key script
    FaultSettings com6Faults;   // SMC link
    FaultSettings com7Faults;   // analog/PBX link
    std::uint32_t seed = 1;     // for the garbling and fault choices
    std::FILE* logTo = nullptr; // also print every frame log line here
    // The analog board's hardware-id letter ('F' and later: reference leads; 'E' and before: legacy).
    char hardwareLetter = AnalogEepromDevices::kDefaultLetter;
};

class Simulator {
public:
    explicit Simulator(SimulatorOptions options = {});
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;
    ~Simulator();

    // Loads scenario and script, opens both pseudo-terminals and starts their readers and the
    // script. False with error() on failure (nothing left running).
    bool start();
    void stop();
    bool running() const { return running_; }
    const std::string& error() const { return error_; }

    // The slave paths the host opens; empty until started.
    std::string com6Path() const { return com6_.slavePath(); }
    std::string com7Path() const { return com7_.slavePath(); }
    // The line audio of the selected pair (8-bit, 11,025 Hz) on a Unix stream socket; empty until started.
    std::string audioPath() const { return audioFeed_.path(); }

    SmcBoard& smc() { return smc_; }
    AnalogBoard& analog() { return analog_; }
    // The analog board's measuring side: relays, DMM, FDR, calibration, answered from the line model.
    AnalogInstruments& analogInstruments() { return instruments_; }
    // The analog board's RF receiver: spectrum sweeps and RF level streams from the scenario's carriers.
    AnalogRf& analogRf() { return rf_; }
    // The transmitter's time-out when the host goes quiet (line tracer, NLJD).
    TracerTransmitter& transmitter() { return transmitter_; }
    PbxBoard& pbx() { return pbx_; }
    LineModel& lineModel() { return line_; }
    FrameLog& frameLog() { return log_; }
    Link& link(Port port) { return port == Port::Com6 ? com6_ : com7_; }

    void setFaults(Port port, const FaultSettings& faults) { link(port).setFaults(faults); }
    FaultSettings faults(Port port) { return link(port).faults(); }

    // Unsolicited SMC frames: a front-panel key (21) and knob steps (25). False when the simulator is
    // not running or the line did not take the frame.
    bool pressKey(std::uint8_t key);
    bool turnKnob(int steps);

    // Changes the state the boards report, as the operator or the line would on a real unit, and sends
    // the board's report of it when running (so the host sees it at once). One command a line:
    //   power LEVEL [FLAGS]          battery level and status flags (replies 2/3)
    //   bias off|dc|ac LEVEL [FREQ]  line bias (24/25); dc: LEVEL 128 is no bias
    //   volume LEVEL                 speaker volume, 0 mutes (28/29)
    //   source VALUE                 speaker audio source, 1 digital (26/27)
    //   mode MODE LEVEL              analog front-end mode byte and level (36/37)
    //   phone MAKER MODEL [VARIANT]  the PBX board's phone system (17)
    //   pair PRIMARY SECONDARY       the relays of the selected pair (20/21)
    //   antenna ID                   the antenna sense, byte 1 of the sense lines (23): 240-255 none,
    //                                220-239 the RF probe, 200-219 the microwave antenna
    //   calibration-load in|out      the FDR calibration load plugged in (open on 1-8, short on 1-1,
    //                                load on 4-5) or taken out; nothing is reported
    // False with a reason for anything else or a value out of range; nothing changes then.
    bool command(const std::string& line, std::string& why);

    // Runs a key script from now (replacing one that runs); steps are timed from this call.
    void runScript(const KeyScript& script);

private:
    void stopScript();
    void report(Port port, Board& board, std::uint8_t code);

    SimulatorOptions options_;
    SmcBoard smc_;
    AnalogBoard analog_;
    PbxBoard pbx_;
    LineModel line_;
    FrameLog log_;
    Link com6_;
    Link com7_;
    AnalogInstruments instruments_; // after the link: its timer stops before the link goes
    LineAudio audio_{instruments_, line_};
    LineAudioFeed audioFeed_{audio_};
    AnalogNljd nljd_;
    AnalogRf rf_; // after the link: its timer stops before the link goes
    TracerTransmitter transmitter_{analog_};
    std::atomic<bool> running_{false};
    std::string error_;

    std::mutex scriptMutex_;
    std::condition_variable scriptWake_;
    bool scriptStop_ = false;
    std::thread script_;
};

} // namespace sim
