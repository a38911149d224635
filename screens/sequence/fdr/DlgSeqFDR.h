#pragma once
// The sequence FDR screen (dialog 156, "Seq_FDR"): a Short (80K) and a Long (20K) sweep on every pair
// of the eight wires into the FDR block of the Disconnected, Open Circuit or End of Line stage, drawn
// on the FDR trace plot for the pairs chosen in the pair list, compared as the compare panel asks,
// with the distance at the cursor in feet or metres for the chosen velocity coefficient.

#include "passes/fdr/FdrPlotModel.h"
#include "passes/fdr/SeqFdrPass.h"
#include "passes/fdr/SeqFdrSource.h"
#include "resources/dialogs/manual/FdrTemplates.h"
#include "resources/dialogs/sequence/SequenceTemplates.h"
#include "screens/manual/fdr/FdrFrontEnd.h"
#include "screens/manual/fdr/FdrViewActions.h"
#include "screens/sequence/base/DlgSeqBase.h"

#include <cstdint>
#include <string>

class DlgSeqFDR : public DlgSeqBase, public ThreadProxy, private SeqFdrPass::Screen {
public:
    using F = FdrTemplates;
    static constexpr int kDialogId = SequenceTemplates::kSeqFdr;
    static constexpr std::uint8_t kTestKind = 16;
    static constexpr std::uint8_t kDisplayStyle = 3; // "Graph"

    explicit DlgSeqFDR(plat::Window* parent);
    ~DlgSeqFDR() override;

    int getDialogId() const override { return kDialogId; }
    std::string getName() const override { return "Seq_FDR"; }

    bool onInitDialog() override;
    void reset() override;
    int start() override;
    void stop() override;
    void showAll() override;
    void hideAll() override;
    void attachHooks() override;
    void detachHooks() override;
    void update(std::int32_t eventId) override;
    void onCommand(int id, int code) override;
    bool consumesKey(int keyCode, int flag) override;
    bool onKnob(int steps) override;
    plat::LResult windowProc(std::uint32_t message, plat::WParam w, plat::LParam l) override;

    // The FDR block of the current stage (none for stages 0 and 1) cleared, the FDR model's traces
    // reset, the plot and the list repainted.
    void clearStageResults();
    void zoomIn();
    void zoomOut();
    void onShort();
    void onLong();
    // A cursor or zoom key (25 "+", 26 right, 27 "-", 28 left) with its count; true when handled.
    bool onKey(int keyCode, int count);

    void proxyThreadProc(std::uintptr_t run) override;

    // For the tests and the screen capture.
    FdrTracePlot& plot() { return view_.plot; }
    FdrPairList& pairList() { return view_.pairList; }
    const FdrPlotModel& plotModel() const { return view_.model; }
    plat::Button& zoomInButton() { return view_.zoomInButton; }
    plat::Button& zoomOutButton() { return view_.zoomOutButton; }

protected:
    int setUpBoard(BoardLines::Line board, plat::Event* cancel) override;
    int putBackBoard(BoardLines::Line board, plat::Event* cancel) override;

private:
    void showSequenceResults() override { refreshResults(); }
    // SeqFdrPass::Screen, on the worker thread.
    int stage() const override { return runStage_.load(); }
    void pairStored(int row) override;
    void finished() override;
    void calibrationMissing() override;

    void refreshResults();
    void redraw();
    void updateZoomButtons();
    void attachBlocks(bool attach);

    FdrViewActions view_{*this, true};
    SeqFdrSource source_;
    std::uint8_t lastDisplay_ = kDisplayStyle;
    std::atomic<int> runStage_{4};
    SeqFdrPass pass_;
};
