#pragma once
// The manual NLJD screen (dialog 163, "Manual_NLJD"): the transmitter on the pairs the pairs choice
// selects at the operator's power, the 2nd and/or 3rd harmonic read back; the power and the live
// readings as vertical bars, per pair the last and the highest level of each harmonic kept live and
// as reference, drawn by the compare view and display choice, saved to and recalled from the job.

#include "passes/nljd/NljdCells.h"
#include "passes/nljd/NljdPass.h"
#include "resources/dialogs/manual/NljdTemplates.h"
#include "screens/manual/base/DlgManual.h"
#include "screens/manual/nljd/NljdView.h"

#include "platform/gui/CheckBox.h"
#include "platform/gui/ComboBox.h"

#include <atomic>
#include <cstdint>
#include <string>

class DlgManualNLJD : public DlgManual, public ThreadProxy, private NljdPass::Screen {
public:
    using T = NljdTemplates;
    static constexpr int kDialogId = T::kManualNljd;
    static constexpr std::uint8_t kTestKind = 1;
    static constexpr std::uint8_t kDisplayStyle = 4; // "Overlay"

    explicit DlgManualNLJD(plat::Window* parent);
    ~DlgManualNLJD() override;

    int getDialogId() const override { return kDialogId; }
    std::string getName() const override { return "Manual_NLJD"; }
    // The power of the set-up, stored with the levels when they are saved to a target.
    std::uint8_t setupPower() { return static_cast<std::uint8_t>(view_.bars.power().get()); }

    bool onInitDialog() override;
    void reset() override;
    void start() override;
    void stop() override;
    void attachHooks() override;
    void detachHooks() override;
    void update(std::int32_t eventId) override;
    void boardsAnsweringChanged(bool answering) override { view_.bars.setLive(answering, *this); }
    void onCommand(int id, int code) override;
    bool consumesKey(int keyCode, int flag) override;
    bool onKnob(int steps) override;
    void ctlColor(plat::Control& control, plat::CtlColors& colors) override;

    void clearLive() override;

    void proxyThreadProc(std::uintptr_t run) override;

    // For the tests and the screen capture.
    NljdBars& bars() { return view_.bars; }
    NljdPairList& pairList() { return view_.pairList; }
    plat::ComboBox& testsCombo() { return tests_; }
    NljdCells::Levels rowLevels(int row, int harmonic) const;
    std::uint8_t listDisplay() const { return view_.display(); }

protected:
    int setUpBoard(BoardLines::Line board, plat::Event* cancel) override;
    int putBackBoard(BoardLines::Line board, plat::Event* cancel) override;

private:
    // NljdPass::Screen, on the worker thread.
    std::uint16_t testPair() const override { return DlgManual::testPair(); }
    void setTestPair(std::uint16_t pair) override { setTestPairWord(pair); }
    std::uint8_t pairsMode() const override;
    bool continuousMode() const override;
    std::uint8_t harmonics() const override { return harmonics_.load(); }
    std::uint8_t power() const override { return powerCopy_.load(); }
    bool isPairModeReady() const override { return DlgManual::isPairModeReady(); }
    void pairStored(int row) override;
    void finished() override;

    void drawCell(plat::DrawContext& dc, const plat::Rect& cell, int row, int column);
    void redrawList();
    void partChanged() override;
    std::uint8_t chosenHarmonics() const;
    bool otherControlHasFocus() const;

    NljdView view_{*this, 0, kDisplayStyle};
    plat::ComboBox tests_;
    plat::CheckBox showPeaks_;
    std::atomic<std::uint8_t> harmonics_{NljdPass::kBoth};
    std::atomic<std::uint8_t> powerCopy_{0};
    NljdPass pass_;
};
