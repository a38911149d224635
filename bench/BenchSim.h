#pragma once
// What the simulator-backed benchmarks share: the simulator with a device root of the bench's own
// (for start-up), the device over the simulator's two links (for the passes), and a thread body that
// runs a function on a worker.

#include "core/comm/AnalogPbxComm.h"
#include "core/comm/SerialPortMap.h"
#include "core/comm/SmcComm.h"
#include "core/model/ThreadProxy.h"
#include "core/model/WorkerThread.h"
#include "core/startup/Device.h"
#include "platform/base/AudioSourceFactory.h"
#include "platform/base/DeviceFileSystem.h"
#include "sim/Simulator.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>

namespace benchsim {

// The simulator started over a device root of its own in the temporary folder (named from the prefix
// and the process id), its ports as COM6: and COM7:, and the audio input on the simulator's line audio.
struct SimulatorRoot {
    SimulatorRoot(const std::string& prefix, const sim::SimulatorOptions& options) : simulator(options) {
        root = std::filesystem::temp_directory_path() / (prefix + std::to_string(::getpid()));
        fs = std::make_shared<plat::DeviceFileSystem>(root);
        fs->prepare();
        plat::DeviceFileSystem::setCurrent(fs);
        simulator.start();
        SerialPortMap::set("COM6:", simulator.com6Path());
        SerialPortMap::set("COM7:", simulator.com7Path());
        plat::AudioSourceFactory::setSoundCardAllowed(false);
        plat::AudioSourceFactory::setSimulatorPath(simulator.audioPath());
    }
    ~SimulatorRoot() {
        simulator.stop();
        SerialPortMap::clear();
        plat::DeviceFileSystem::setCurrent(nullptr);
        std::filesystem::remove_all(root);
    }
    SimulatorRoot(const SimulatorRoot&) = delete;
    SimulatorRoot& operator=(const SimulatorRoot&) = delete;

    std::filesystem::path root;
    std::shared_ptr<plat::DeviceFileSystem> fs;
    sim::Simulator simulator;
};

// The simulator started, prepared by the bench before the links open, and the device over both links.
// error is empty once all is up, else says what is not (the bench skips with it).
struct SimulatedDevice {
    explicit SimulatedDevice(const sim::SimulatorOptions& options = {},
                             const std::function<void(sim::Simulator&)>& prepare = {})
        : simulator(options) {
        if (!simulator.start()) {
            error = simulator.error();
            return;
        }
        if (prepare) prepare(simulator);
        SerialPortMap::set("COM6:", simulator.com6Path());
        SerialPortMap::set("COM7:", simulator.com7Path());
        device = std::make_unique<Device>(smc, com7);
        if (!smc.open() || !com7.open()) error = "the links did not open";
    }
    ~SimulatedDevice() {
        device.reset();
        smc.close();
        com7.close();
        SerialPortMap::clear();
    }
    // True once all is up; else the bench is skipped with the error.
    bool ready(benchmark::State& state) const {
        if (error.empty()) return true;
        state.SkipWithError(error.c_str());
        return false;
    }
    SimulatedDevice(const SimulatedDevice&) = delete;
    SimulatedDevice& operator=(const SimulatedDevice&) = delete;

    // The simulator's options with the analog board's replies paced at the line's rate.
    static sim::SimulatorOptions pacedCom7() {
        sim::SimulatorOptions o;
        o.com7Faults.pace = true;
        return o;
    }

    std::string error;
    sim::Simulator simulator;
    SmcComm smc;
    AnalogPbxComm com7;
    std::unique_ptr<Device> device;
};

struct RunBody : ThreadProxy {
    std::function<void()> run;
    void proxyThreadProc(std::uintptr_t) override { run(); }
};

// Runs the body on the worker until it ends; false when it did not start or end within the limit.
inline bool runToEnd(WorkerThread& worker, ThreadProxy& body, std::uint32_t limitMs) {
    return worker.start(&body, 0, 3000) == 1 && worker.waitDone(limitMs);
}

} // namespace benchsim
