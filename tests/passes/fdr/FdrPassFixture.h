#pragma once
// An FDR run against the in-process simulator: the device's features over the simulator's links, a
// results store of the test's own, a screen that answers from atomics and records what it is told,
// and the run on a worker thread.

#include "passes/fdr/FdrPass.h"

#include "core/boards/analog/AnalogSettings.h"
#include "core/startup/Device.h"
#include "jobdb/ManualResults.h"

#include "tests/sim_link/SimBoardsFixture.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace fdrpass_test {

class FakeScreen : public FdrPass::Screen {
public:
    std::atomic<bool> calibration{false};
    std::atomic<std::uint16_t> pair{0x0405};
    std::atomic<std::uint8_t> choice{FdrPass::kSinglePair};
    std::atomic<bool> continuous{false};
    std::atomic<int> finishedCount{0};
    std::atomic<int> pairlessCount{0};

    bool calibrating() const override { return calibration; }
    std::uint16_t testPair() const override { return pair; }
    void setTestPair(std::uint16_t p) override { pair = p; }
    std::uint8_t pairsMode() const override { return choice; }
    bool continuousMode() const override { return continuous; }
    void pairStored(int row) override {
        std::lock_guard lock(mutex_);
        rows_.push_back(row);
    }
    void pairlessStored(const jobdb::ManualResults::FdrRecord&) override { ++pairlessCount; }
    void finished() override { ++finishedCount; }

    std::vector<int> rows() const {
        std::lock_guard lock(mutex_);
        return rows_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<int> rows_;
};

struct PassBody : ThreadProxy {
    FdrPass* pass = nullptr;
    void proxyThreadProc(std::uintptr_t) override { pass->run(); }
};

struct FdrPassSim : simlink::SimBoards {
    std::unique_ptr<Device> device;
    FakeScreen screen;
    jobdb::ManualResults results;
    WorkerThread worker;
    std::unique_ptr<FdrPass> pass;
    PassBody body;

    void SetUp() override {
        simlink::SimBoards::SetUp();
        if (HasFatalFailure()) return;
        device = std::make_unique<Device>(smc, com7);
        openLinks();
        if (HasFatalFailure()) return;
        FdrMode.set(0, 0);
        ASSERT_EQ(device->modeSelect.setMode(0x02, 7, 5, nullptr), 1);
        pass = std::make_unique<FdrPass>(
            screen, worker,
            FdrPass::Parts{device->fdr, device->fdrSweep, device->fdrBlock, device->sweepConfig,
                           device->fdrCalibration, device->wirePairs, device->wireMap, device->balancedPairs,
                           device->modeSelect, results});
        body.pass = pass.get();
    }
    void TearDown() override {
        worker.stop(5000);
        pass.reset();
        device.reset();
        FdrMode.set(0, 0);
        simlink::SimBoards::TearDown();
    }

    void start() { ASSERT_EQ(worker.start(&body, 0, 3000), 1); }
    void runToEnd(int timeoutMs = 120000) {
        start();
        ASSERT_TRUE(worker.waitDone(static_cast<std::uint32_t>(timeoutMs))) << "the run did not end";
    }
    // A calibration pass with the calibration load inserted, to its end.
    void calibrate() {
        sim.analogInstruments().setCalibrationLoadInserted(true);
        screen.calibration = true;
        runToEnd();
        screen.calibration = false;
        sim.analogInstruments().setCalibrationLoadInserted(false);
    }
    jobdb::ManualResults::FdrRecord record(int a, int b) const {
        int natural = 0;
        WireMap::wiresToNaturalPair(a, b, &natural);
        return results.read(jobdb::ManualResults::Live,
                            [&](const jobdb::ManualResults::Parts& p) { return p.fdr[static_cast<std::size_t>(natural)]; });
    }
};

} // namespace fdrpass_test
