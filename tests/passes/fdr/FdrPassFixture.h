#pragma once
// An FDR run against the in-process simulator: the device's features over the simulator's links, a
// results store of the test's own, a screen that answers from atomics and records what it is told,
// and the run on a worker thread.

#include "passes/fdr/FdrPass.h"

#include "core/boards/analog/AnalogSettings.h"
#include "core/startup/Device.h"
#include "jobdb/ManualResults.h"

#include "tests/passes/common/PassSimFixture.h"

#include <atomic>
#include <memory>
#include <string>

namespace fdrpass_test {

class FakeScreen : public passtest::PairRoundsScreen<FdrPass::Screen> {
public:
    std::atomic<bool> calibration{false};
    std::atomic<int> pairlessCount{0};
    std::atomic<int> refusedCount{0};

    bool calibrating() const override { return calibration; }
    void pairlessStored(const jobdb::ManualResults::FdrRecord&) override { ++pairlessCount; }
    void calibrationRefused(const char*) override { ++refusedCount; }
};

// The FDR's set-up of both FDR passes' tests: the FDR mode idle and the front end on a known mode, and
// the pass the test makes run on the worker thread.
struct FdrSim : passtest::DeviceSim {
    int runLimitMs = 120000;

    void SetUp() override {
        DeviceSim::SetUp();
        if (HasFatalFailure()) return;
        FdrMode.set(0, 0);
        ASSERT_EQ(device->modeSelect.setMode(0x02, 7, 5, nullptr), 1);
    }
    void TearDown() override {
        DeviceSim::TearDown();
        FdrMode.set(0, 0);
    }
    virtual void runPass() = 0;

    void start() { DeviceSim::start([this] { runPass(); }); }
    void runToEnd() { DeviceSim::runToEnd([this] { runPass(); }, runLimitMs); }
};

struct FdrPassSim : FdrSim {
    FakeScreen screen;
    jobdb::ManualResults results;
    std::unique_ptr<FdrPass> pass;

    void SetUp() override {
        FdrSim::SetUp();
        if (HasFatalFailure()) return;
        pass = std::make_unique<FdrPass>(
            screen, worker,
            FdrPass::Parts{device->fdr, device->fdrSweep, device->fdrBlock, device->sweepConfig,
                           device->fdrCalibration, device->wirePairs, device->wireMap, device->balancedPairs,
                           device->modeSelect, results});
    }
    void releasePasses() override { pass.reset(); }
    void runPass() override { pass->run(); }

    // A calibration pass to its end, with the calibration load plugged in (as the simulator's operator
    // command does it) unless told otherwise.
    void calibrate(bool withLoad = true) {
        std::string why;
        if (withLoad) {
            ASSERT_TRUE(sim.command("calibration-load in", why)) << why;
        }
        screen.calibration = true;
        runToEnd();
        screen.calibration = false;
        ASSERT_TRUE(sim.command("calibration-load out", why)) << why;
    }
    jobdb::ManualResults::FdrRecord record(int a, int b) const {
        int natural = 0;
        WireMap::wiresToNaturalPair(a, b, &natural);
        return results.read(jobdb::ManualResults::Live,
                            [&](const jobdb::ManualResults::Parts& p) { return p.fdr[static_cast<std::size_t>(natural)]; });
    }
};

} // namespace fdrpass_test
