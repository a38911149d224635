#pragma once
// The manual RF spectrum screen (dialog 161, "Manual_RF_Spectrum"): Sweep records the spectrum from
// 30 kHz to 85,000 kHz (or the selected span) at 10 kHz of the selected pair, the balanced pairs or all
// pairs, once or continuously, into the live records drawn in the sweep graph; Analyze measures a
// window of at most 1,024 kHz round the marker at 1 kHz and tunes the receiver to its centre; the
// audio input's waveform beside them; the live records beside a reference; runs saved to and
// recalled from the open job.

#include "passes/rfspectrum/RfSpectrumPass.h"
#include "passes/rfspectrum/SpectrumRecords.h"
#include "platform/gui/RadioButton.h"
#include "screens/manual/base/DlgManual.h"
#include "screens/manual/rfspectrum/RfSpectrumView.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

class DlgManualRFSpectrum : public DlgManual, public ThreadProxy, private RfSpectrumPass::Screen {
public:
    using T = RfSpectrumTemplates;
    static constexpr int kDialogId = T::kManualRfSpectrum;
    static constexpr std::uint8_t kTestKind = 2;
    static constexpr std::uint8_t kDisplayStyle = 3; // "Graph"
    static constexpr const char* kLockQuestion = "Option Lock mismatch with typical usage.  Unlock?";

    explicit DlgManualRFSpectrum(plat::Window* parent);
    ~DlgManualRFSpectrum() override;

    int getDialogId() const override { return kDialogId; }
    std::string getName() const override { return "Manual_RF_Spectrum"; }

    bool onInitDialog() override;
    void reset() override;
    void start() override;
    void stop() override;
    int selectPair(std::uint8_t primary, std::uint8_t secondary) override;
    void attachHooks() override;
    void detachHooks() override;
    void update(std::int32_t eventId) override;
    void onCommand(int id, int code) override;
    bool consumesKey(int keyCode, int flag) override;
    bool onKnob(int steps) override;
    plat::LResult windowProc(std::uint32_t message, plat::WParam w, plat::LParam l) override;

    void clearLive() override;
    void showAllPairs() override;
    void hideAllPairs() override;

    void onSweep();
    void onAnalyze();
    void onSelectedSpan(bool selected);
    void proxyThreadProc(std::uintptr_t run) override;

    // For the tests and the screen capture.
    RfSpectrumView& view() { return view_; }
    const SpectrumRecords& records() const { return records_; }
    bool selectedSpanChosen() const { return selectedSpan_.load(); }
    const RfSpectrumPass& pass() const { return pass_; }

protected:
    int setUpBoard(BoardLines::Line board, plat::Event* cancel) override;
    int putBackBoard(BoardLines::Line board, plat::Event* cancel) override;

private:
    // RfSpectrumPass::Screen, on the worker thread.
    bool analyzing() const override { return view_.analyzeMode(); }
    bool selectedSpan() const override { return selectedSpan_.load(); }
    std::uint16_t testPair() const override { return DlgManual::testPair(); }
    void setTestPair(std::uint16_t pair) override { setTestPairWord(pair); }
    std::uint8_t pairsMode() const override;
    bool continuousMode() const override;
    void setRetune() override { retune_.store(true); }
    bool takeRetune() override { return retune_.exchange(false); }
    void pairStored(int row) override;
    void pairlessStored(const RfSpectrumPass::Record& record) override;
    void windowDrawn() override;
    void sweepDrawn() override;
    void finished() override;

    void partChanged() override;
    void afterJobDialog() override { view_.focusActive(); }
    void refreshResults();
    void checkOptionLockOnReset();
    void checkOptionLockOnAnalyze();

    SpectrumRecords records_;
    RfSpectrumView view_;
    plat::RadioButton selectedSpanRadio_;
    plat::RadioButton entireSpanRadio_;
    std::atomic<bool> selectedSpan_{false};
    std::atomic<bool> retune_{false};
    bool resetAskedLock_ = false;
    bool analyzeAskedLock_ = false;
    std::uint8_t displayStyle_ = kDisplayStyle;
    std::mutex pairlessMutex_;
    std::optional<RfSpectrumPass::Record> pairless_;
    RfSpectrumPass pass_;
};
