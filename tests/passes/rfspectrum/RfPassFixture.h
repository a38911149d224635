/*
 * Sets up RF spectrum runs against the simulated boards. ManualScreen answers RfSpectrumPass's
 * questions from atomics and keeps the rows it is told of. SequenceScreen does the same, more
 * simply, for SeqRfSpectrumPass. Body adapts either pass to the ThreadProxy the WorkerThread runs.
 * RfPassSim builds the device over the simulator's links, then both passes over the device's
 * parts, its own result stores and one shared RfRanges. It points each Body at its pass. Tests
 * start a Body with start or runToEnd, then read the stored records or poll with waitFor.
 */
#pragma once
// An RF spectrum run against the in-process simulator (its default line: a 7,000 kHz carrier on 1-2
// and a 27,125 kHz one on 4-5), with the device's features over the simulator's links, stores of the
// test's own, and screens that answer from atomics.

#include "passes/rfspectrum/RfSpectrumPass.h"
#include "passes/rfspectrum/SeqRfSpectrumPass.h"

#include "core/startup/Device.h"

#include "tests/sim_link/SimBoardsFixture.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

namespace rfpass_test {

// The level byte of a carrier of so many dBm (the simulator's scale).
inline int levelOf(double dBm) {
    // Linear in dBm: -55 dBm gives 20 + 2·55 = 130, and -110 dBm gives 20.
    return static_cast<int>(20 + 2 * (dBm + 110));
}

// The index of the largest byte of a record between two frequencies (kHz).
inline std::size_t peakIndex(const std::uint8_t* bytes, std::size_t from, std::size_t to) {
    // from and to are indices into bytes, with to excluded. The result counts from bytes itself,
    // not from `from`. On a tie, std::max_element gives the first maximum. An empty range returns
    // `to`.
    return static_cast<std::size_t>(std::max_element(bytes + from, bytes + to) - bytes);
}

// Every answer comes from an atomic, because the pass reads them on the worker thread while tests
// change them mid-run.
class ManualScreen : public RfSpectrumPass::Screen {
public:
    std::atomic<bool> analyze{false};
    std::atomic<bool> selected{false};
    std::atomic<std::uint16_t> pair{0x0102};
    std::atomic<std::uint8_t> choice{RfSpectrumPass::kSinglePair};
    std::atomic<bool> continuous{false};
    std::atomic<bool> retune{false};
    std::atomic<int> windows{0};
    std::atomic<int> finishedCount{0};
    std::atomic<int> pairlessCount{0};

    bool analyzing() const override { return analyze; }
    bool selectedSpan() const override { return selected; }
    std::uint16_t testPair() const override { return pair; }
    void setTestPair(std::uint16_t p) override { pair = p; }
    std::uint8_t pairsMode() const override { return choice; }
    bool continuousMode() const override { return continuous; }
    void setRetune() override { retune = true; }
    // exchange clears the flag as it reads it, so each setRetune is taken once.
    bool takeRetune() override { return retune.exchange(false); }
    void pairStored(int row) override {
        std::lock_guard lock(mutex_);
        // A row stored again right after itself is kept once. A round over every pair therefore
        // yields one row per pair.
        if (rows_.empty() || rows_.back() != row) rows_.push_back(row);
    }
    void pairlessStored(const RfSpectrumPass::Record&) override { ++pairlessCount; }
    void windowDrawn() override { ++windows; }
    void sweepDrawn() override {}
    void finished() override { ++finishedCount; }
    std::vector<int> rows() const {
        std::lock_guard lock(mutex_);
        return rows_;
    }

private:
    // mutable lets the const rows() lock it.
    mutable std::mutex mutex_;
    std::vector<int> rows_;
};

class SequenceScreen : public SeqRfSpectrumPass::Screen {
public:
    std::atomic<int> stageNumber{0};
    std::atomic<bool> analyze{false};
    std::atomic<int> stored{0};
    std::atomic<int> finishedCount{0};
    int stage() const override { return stageNumber; }
    bool analyzing() const override { return analyze; }
    bool takeRetune() override { return false; }
    void pairStored(int) override { ++stored; }
    void windowDrawn() override {}
    void sweepDrawn() override {}
    void finished() override { ++finishedCount; }
};

// The argument from the worker is ignored; the pass's run does all the work.
template <typename Pass> struct Body : ThreadProxy {
    Pass* pass = nullptr;
    void proxyThreadProc(std::uintptr_t) override { pass->run(); }
};

struct RfPassSim : simlink::SimBoards {
    std::unique_ptr<Device> device;
    jobdb::ManualResults results;
    jobdb::SequenceResults sequence;
    RfRanges ranges;
    ManualScreen screen;
    SequenceScreen seqScreen;
    WorkerThread worker;
    std::unique_ptr<RfSpectrumPass> pass;
    std::unique_ptr<SeqRfSpectrumPass> seqPass;
    Body<RfSpectrumPass> body;
    Body<SeqRfSpectrumPass> seqBody;

    void SetUp() override {
        simlink::SimBoards::SetUp();
        if (HasFatalFailure()) return;
        // Set before the device is built, so every run starts with these gaps.
        sim.analogRf().setBlockGapMs(5, 15);
        device = std::make_unique<Device>(smc, com7);
        openLinks();
        if (HasFatalFailure()) return;
        Device& d = *device;
        pass = std::make_unique<RfSpectrumPass>(
            screen, worker,
            RfSpectrumPass::Parts{d.rfSpectrumConfig, d.rfSpectrumResult, d.audioInput, d.wirePairs, d.wireMap,
                                  d.balancedPairs, results, ranges});
        seqPass = std::make_unique<SeqRfSpectrumPass>(
            seqScreen, worker,
            SeqRfSpectrumPass::Parts{d.rfSpectrumConfig, d.rfSpectrumResult, d.audioInput, d.wirePairs, d.wireMap,
                                     sequence, ranges});
        // The bodies can only point at the passes once both exist.
        body.pass = pass.get();
        seqBody.pass = seqPass.get();
    }
    void TearDown() override {
        // The worker stops first, so no run is still using a pass while it is destroyed. The
        // passes go before the device because they were built over its parts.
        worker.stop(5000);
        pass.reset();
        seqPass.reset();
        device.reset();
        simlink::SimBoards::TearDown();
    }

    void start(ThreadProxy& b) { ASSERT_EQ(worker.start(&b, 0, 3000), 1); }
    // The default allows two minutes. A run that has not ended by then fails the test from inside
    // this helper.
    void runToEnd(ThreadProxy& b, int timeoutMs = 120000) {
        start(b);
        ASSERT_TRUE(worker.waitDone(static_cast<std::uint32_t>(timeoutMs))) << "the run did not end";
    }
    // Maps the wires to their natural pair index and copies that pair's record out of the live
    // manual results.
    jobdb::ManualResults::RfSpectrumRecord record(int a, int b) const {
        int natural = 0;
        WireMap::wiresToNaturalPair(a, b, &natural);
        return results.read(jobdb::ManualResults::Live, [&](const jobdb::ManualResults::Parts& p) {
            return p.rfSpectrum[static_cast<std::size_t>(natural)];
        });
    }
    // Polls until the condition holds or the deadline passes.
    template <typename F> bool waitFor(F&& f, int ms = 30000) {
        // Polls every 20 ms. After the deadline, one last check is made, so a condition that turns
        // true during the final sleep still counts.
        for (int waited = 0; waited < ms; waited += 20) {
            if (f()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return f();
    }
};

} // namespace rfpass_test
