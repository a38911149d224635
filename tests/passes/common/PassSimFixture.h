#pragma once
// What the pass tests share: fake screens that answer from atomics and record what they are told, a
// thread body that runs a function, and a device over the in-process simulator's links with a worker
// thread for the run.

#include "passes/common/PairRounds.h"

#include "core/model/ThreadProxy.h"
#include "core/model/WorkerThread.h"
#include "core/startup/Device.h"

#include "tests/sim_link/SimBoardsFixture.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace passtest {

// A fake of the listed screen interfaces that records the rows stored, in order, and the runs finished.
template <class... Screens> class RecordingScreen : public Screens... {
public:
    std::atomic<int> finishedCount{0};

    void pairStored(int row) override {
        std::lock_guard lock(mutex_);
        rows_.push_back(row);
    }
    void finished() override { ++finishedCount; }
    std::vector<int> rows() const {
        std::lock_guard lock(mutex_);
        return rows_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<int> rows_;
};

// A recording screen of a pass that goes round pairs: the test pair, the pairs choice and continuous
// mode as the test sets them.
template <class... Screens> class PairRoundsScreen : public RecordingScreen<Screens...> {
public:
    std::atomic<std::uint16_t> pair{0x0405};
    std::atomic<std::uint8_t> choice{PairRounds::kSinglePair};
    std::atomic<bool> continuous{false};

    std::uint16_t testPair() const override { return pair; }
    void setTestPair(std::uint16_t p) override { pair = p; }
    std::uint8_t pairsMode() const override { return choice; }
    bool continuousMode() const override { return continuous; }
};

struct RunBody : ThreadProxy {
    std::function<void()> run;
    void proxyThreadProc(std::uintptr_t) override { run(); }
};

// The device over the simulator's links and a worker thread. A fixture's passes go in releasePasses,
// after the worker has stopped and before the device goes.
struct DeviceSim : simlink::SimBoards {
    std::unique_ptr<Device> device;
    WorkerThread worker;
    RunBody body;

    void SetUp() override {
        simlink::SimBoards::SetUp();
        if (HasFatalFailure()) return;
        device = std::make_unique<Device>(smc, com7);
        openLinks();
    }
    void TearDown() override {
        worker.stop(5000);
        releasePasses();
        device.reset();
        simlink::SimBoards::TearDown();
    }
    virtual void releasePasses() {}

    void start(std::function<void()> run) {
        body.run = std::move(run);
        ASSERT_EQ(worker.start(&body, 0, 3000), 1);
    }
    void runToEnd(std::function<void()> run, int timeoutMs = 120000) {
        start(std::move(run));
        if (HasFatalFailure()) return;
        ASSERT_TRUE(worker.waitDone(static_cast<std::uint32_t>(timeoutMs))) << "the run did not end";
    }
};

} // namespace passtest
