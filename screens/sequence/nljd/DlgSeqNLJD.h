#pragma once
// The sequence NLJD screen (dialog 158, "Seq_NLJD"): the transmitter at the operator's power on every
// pair of the eight wires, both harmonics read into the NLJD block of the Open Circuit stage, shown in
// the pair list (2nd and 3rd columns, or both in one in "Overlay") by the compare panel; the power and
// the live readings as vertical bars. The power changes only while no run goes on.

#include "passes/nljd/NljdCells.h"
#include "passes/nljd/SeqNljdPass.h"
#include "resources/dialogs/manual/NljdTemplates.h"
#include "screens/manual/nljd/NljdView.h"
#include "screens/sequence/base/DlgSeqBase.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

class DlgSeqNLJD : public DlgSeqBase, public ThreadProxy, private SeqNljdPass::Screen {
public:
    using T = NljdTemplates;
    static constexpr int kDialogId = T::kSeqNljd;
    static constexpr std::uint8_t kTestKind = 12;
    static constexpr std::uint8_t kDisplayStyle = 4; // "Overlay"

    explicit DlgSeqNLJD(plat::Window* parent);
    ~DlgSeqNLJD() override;

    int getDialogId() const override { return kDialogId; }
    std::string getName() const override { return "Seq_NLJD"; }

    bool onInitDialog() override;
    void reset() override;
    int start() override;
    void stop() override;
    void attachHooks() override;
    void detachHooks() override;
    void update(std::int32_t eventId) override;
    void boardsAnsweringChanged(bool answering) override { view_.bars.setLive(answering, *this); }
    bool consumesKey(int keyCode, int flag) override;
    bool onKnob(int steps) override;
    void ctlColor(plat::Control& control, plat::CtlColors& colors) override;

    // The Open Circuit stage's NLJD block cleared when that stage is current.
    void clearStageResults();
    void proxyThreadProc(std::uintptr_t run) override;

    // For the tests and the screen capture.
    NljdBars& bars() { return view_.bars; }
    NljdPairList& pairList() { return view_.pairList; }
    std::optional<int> rowValue(int row, int harmonic) const;

protected:
    int setUpBoard(BoardLines::Line board, plat::Event* cancel) override;
    int putBackBoard(BoardLines::Line board, plat::Event* cancel) override;

private:
    void showSequenceResults() override { redrawList(); }
    // SeqNljdPass::Screen, on the worker thread.
    std::uint16_t selectedPair() const override { return runPair_.load(); }
    std::uint8_t power() const override { return powerCopy_.load(); }
    void pairStored(int row) override;
    void finished() override;

    void drawCell(plat::DrawContext& dc, const plat::Rect& cell, int row, int column);
    void redrawList();
    void attachBlocks(bool attach);
    bool otherControlHasFocus() const;
    static bool idle();

    NljdView view_{*this, 255, kDisplayStyle};
    std::atomic<std::uint8_t> powerCopy_{255};
    std::atomic<std::uint16_t> runPair_{0};
    SeqNljdPass pass_;
};
