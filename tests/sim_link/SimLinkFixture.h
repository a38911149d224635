#pragma once
// The simulator on its two pseudo-terminals, and the host's own links opened on them through the
// same CSerial code the program uses for real ports.

#include "core/comm/AnalogPbxComm.h"
#include "core/comm/SerialPortMap.h"
#include "core/comm/SmcComm.h"
#include "sim/Simulator.h"

#include <memory>
#include <string>

class SimLinks {
public:
    explicit SimLinks(sim::SimulatorOptions options = {}) : simulator(std::move(options)) {}
    ~SimLinks() { stop(); }

    // False with a reason when the simulator or a link did not come up.
    bool start(std::string& error) {
        if (!simulator.start()) {
            error = "simulator: " + simulator.error();
            return false;
        }
        SerialPortMap::set("COM6:", simulator.com6Path());
        SerialPortMap::set("COM7:", simulator.com7Path());
        if (!smc.open() || !analogPbx.open()) {
            error = "a link did not open";
            return false;
        }
        return true;
    }
    void stop() {
        smc.close();
        analogPbx.close();
        simulator.stop();
        SerialPortMap::set("COM6:", "");
        SerialPortMap::set("COM7:", "");
    }

    sim::Simulator simulator;
    SmcComm smc;
    AnalogPbxComm analogPbx;
};
