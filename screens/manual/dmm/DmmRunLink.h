#pragma once
// What the DMM measurement run sees of its screen: the screen's atomics, and the end-of-run post.
// Every call comes on the worker thread.

#include "passes/dmm/DmmPass.h"

#include <cstdint>

class DlgManualDMM;

class DmmRunLink : public DmmPass::Screen {
public:
    explicit DmmRunLink(DlgManualDMM& screen) : screen_(screen) {}

    // The run number the calling worker thread belongs to, told at the top of its body.
    static void setThreadRun(std::uintptr_t run);

    std::uint8_t testCode() const override;
    std::uint8_t rangeCode() const override;
    std::uint16_t testPair() const override;
    void setTestPair(std::uint16_t pair) override;
    std::uint8_t pairsMode() const override;
    bool continuousMode() const override;
    bool isPairModeReady() const override;
    bool isAllSelected() const override;
    bool debugOutput() const override;
    void rowStored(DmmList list, int row) override;
    void finished() override;

private:
    DlgManualDMM& screen_;
};
