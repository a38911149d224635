#pragma once
// What the audio run sees of its screen: the screen's atomics and the shared settings, and the
// end-of-run post. Every call comes on the worker thread.

#include "passes/audio/AudioPass.h"

#include <cstdint>

class DlgManualAudio;

class AudioRunLink : public AudioPass::Screen {
public:
    explicit AudioRunLink(DlgManualAudio& screen) : screen_(screen) {}

    // The run number the calling worker thread belongs to, told at the top of its body.
    static void setThreadRun(std::uintptr_t run);

    std::uint16_t testPair() const override;
    void setTestPair(std::uint16_t pair) override;
    std::uint8_t pairsMode() const override;
    bool continuousMode() const override;
    bool isPairModeReady() const override;
    bool isAllSelected() const override;
    bool readsDc() const override;
    void rowStored(AudioPass::List list, int row) override;
    void finished() override;

private:
    DlgManualAudio& screen_;
};
