#pragma once
// The analog board features on a real link to the simulator's analog board over a pseudo-terminal,
// measuring the default scenario's line.

#include "core/boards/analog/AnalogDMM.h"
#include "core/boards/analog/AnalogFDR.h"
#include "core/boards/analog/AnalogFDRBlockRead.h"
#include "core/boards/analog/AnalogFDRResult.h"
#include "core/boards/analog/AnalogFDRSweep.h"
#include "core/boards/analog/AnalogSettings.h"
#include "core/boards/analog/FDRSweepConfig.h"
#include "core/boards/analog/WirePairSelection.h"
#include "core/comm/AnalogPbxComm.h"
#include "core/comm/SerialPortMap.h"
#include "sim/Simulator.h"

#include "platform/base/Event.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>

// A worker's waits: a stop event, and the total of the waits asked for (the protocol's own times).
struct TestWorker : StopCheck {
    plat::Event stop{plat::Event::Reset::Manual, false};
    std::atomic<std::uint64_t> waitedMs{0};
    bool shouldStop(std::uint32_t timeoutMs) override {
        waitedMs += timeoutMs;
        return stop.wait(timeoutMs);
    }
    AnalogDMM::Worker worker() { return {*this, &stop}; }
};

struct AnalogBoardLink : ::testing::Test {
    sim::Simulator simulator;
    AnalogPbxComm link;
    FDRSweepConfig sweepConfig;
    AnalogFDR fdr{sweepConfig};
    WirePairSelection selection{link};
    AnalogFDRSweep sweep{link, selection, fdr};
    AnalogFDRResult result{link, fdr};
    AnalogDMM dmm{link, selection, sweep, fdr, sweepConfig};
    AnalogFDRBlockRead blockRead{link};
    TestWorker worker;

    void SetUp() override {
        ASSERT_TRUE(simulator.start()) << simulator.error();
        SerialPortMap::set("COM7:", simulator.com7Path());
        ASSERT_TRUE(link.open());
    }
    void TearDown() override {
        link.close();
        SerialPortMap::clear();
        simulator.stop();
        CapacitanceByDmm.set(1, 0);
        FdrMode.set(0, 0);
    }
};
