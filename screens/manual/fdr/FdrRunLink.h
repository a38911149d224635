#pragma once
// What the FDR run sees of its screen: the screen's atomics and the shared settings, the traces of a
// pair without a pair slot (kept under a lock and fetched by the screen on a posted message), and the
// end-of-run post. Every call of FdrPass::Screen comes on the worker thread.

#include "passes/fdr/FdrPass.h"

#include <cstdint>
#include <mutex>
#include <optional>

class DlgManualFDR;

class FdrRunLink : public FdrPass::Screen {
public:
    explicit FdrRunLink(DlgManualFDR& screen) : screen_(screen) {}

    // The run number the calling worker thread belongs to, told at the top of its body.
    static void setThreadRun(std::uintptr_t run);

    bool calibrating() const override;
    std::uint16_t testPair() const override;
    void setTestPair(std::uint16_t pair) override;
    std::uint8_t pairsMode() const override;
    bool continuousMode() const override;
    void pairStored(int row) override;
    void pairlessStored(const jobdb::ManualResults::FdrRecord& record) override;
    void finished() override;
    void calibrationRefused(const char* text) override;
    void calibrationMissing() override;

    // UI thread: the pair-less traces stored since the last call, if any.
    std::optional<jobdb::ManualResults::FdrRecord> takePairless();

private:
    DlgManualFDR& screen_;
    std::mutex mutex_;
    std::optional<jobdb::ManualResults::FdrRecord> pairless_;
};
