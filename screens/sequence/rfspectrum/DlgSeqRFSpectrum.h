#pragma once
// The sequence RF spectrum screen (dialog 153, "Seq_RF_Spectrum"): Sweep records the spectrum from
// 30 kHz to 85,000 kHz of every pair of the eight wires into the current stage's RF spectrum block of
// the live sequence, drawn in the sweep graph for the pairs chosen in the pair list and compared as
// the compare panel asks; Analyze measures a window of at most 1,024 kHz round the marker at 1 kHz
// on the selected pair; the audio input's waveform beside them.

#include "passes/rfspectrum/SeqRfSpectrumPass.h"
#include "passes/rfspectrum/SpectrumRecords.h"
#include "screens/manual/rfspectrum/RfSpectrumView.h"
#include "screens/sequence/base/DlgSeqBase.h"

#include <atomic>
#include <cstdint>
#include <string>

class DlgSeqRFSpectrum : public DlgSeqBase, public ThreadProxy, private SeqRfSpectrumPass::Screen {
public:
    using T = RfSpectrumTemplates;
    static constexpr int kDialogId = T::kSeqRfSpectrum;
    static constexpr std::uint8_t kTestKind = 13;
    static constexpr std::uint8_t kDisplayStyle = 3; // "Graph"

    explicit DlgSeqRFSpectrum(plat::Window* parent);
    ~DlgSeqRFSpectrum() override;

    int getDialogId() const override { return kDialogId; }
    std::string getName() const override { return "Seq_RF_Spectrum"; }

    bool onInitDialog() override;
    void reset() override;
    int start() override;
    void stop() override;
    int selectPair(std::uint8_t primary, std::uint8_t secondary) override;
    void showAll() override;
    void hideAll() override;
    void attachHooks() override;
    void detachHooks() override;
    void update(std::int32_t eventId) override;
    void onCommand(int id, int code) override;
    bool consumesKey(int keyCode, int flag) override;
    bool onKnob(int steps) override;
    plat::LResult windowProc(std::uint32_t message, plat::WParam w, plat::LParam l) override;

    // The current stage's RF spectrum block to no data, the receiver's block zeroed, all repainted.
    void clearStageResults();
    void onSweep();
    void onAnalyze();
    void proxyThreadProc(std::uintptr_t run) override;

    // For the tests and the screen capture.
    RfSpectrumView& view() { return view_; }
    const SpectrumRecords& records() const { return records_; }

protected:
    int setUpBoard(BoardLines::Line board, plat::Event* cancel) override;
    int putBackBoard(BoardLines::Line board, plat::Event* cancel) override;

private:
    void showSequenceResults() override { refreshResults(); }
    // SeqRfSpectrumPass::Screen, on the worker thread.
    int stage() const override { return runStage_.load(); }
    bool analyzing() const override { return view_.analyzeMode(); }
    bool takeRetune() override { return retune_.exchange(false); }
    void pairStored(int row) override;
    void windowDrawn() override;
    void sweepDrawn() override;
    void finished() override;

    void refreshResults();
    void attachBlocks(bool attach);

    SpectrumRecords records_;
    RfSpectrumView view_;
    std::uint8_t lastDisplay_ = kDisplayStyle;
    std::atomic<int> runStage_{0};
    std::atomic<bool> retune_{false};
    SeqRfSpectrumPass pass_;
};
