#pragma once
// What the sequence RF level and antenna screens share: the front end on the RF level input, the
// worker running the sequence RF level pass, the result list drawn by the display choice and the
// compare panel from the stage blocks of the live and reference sequences, and the observers of
// those blocks.

#include "passes/rflevel/RfLevelCells.h"
#include "passes/rflevel/SeqRfLevelPass.h"
#include "resources/dialogs/manual/RfLevelTemplates.h"
#include "screens/manual/dmm/DmmResultList.h"
#include "screens/sequence/base/DlgSeqBase.h"

#include <atomic>
#include <cstdint>

class DlgSeqRfBase : public DlgSeqBase, public ThreadProxy, protected SeqRfLevelPass::Screen {
public:
    static constexpr int kPairList = RfLevelTemplates::kPairListId;
    static constexpr std::uint8_t kDisplayStyle = 2;

    // rows, columns: the result list's shape (28 x 1 pairs, 1 x 2 antenna bands).
    DlgSeqRfBase(int templateId, bool antenna, int rows, int columns, plat::Window* parent);
    ~DlgSeqRfBase() override;

    bool onInitDialog() override;
    void reset() override;
    void attachHooks() override;
    void detachHooks() override;
    void update(std::int32_t eventId) override;

    void proxyThreadProc(std::uintptr_t run) override;

    // What the compare panel asks the list to compare now.
    static RfLevelCells::SequenceChoice choice();
    DmmResultList& resultList() { return list_; }
    std::uint8_t listDisplay() const { return listDisplay_; }

protected:
    void boardsAnsweringChanged(bool /*answering*/) override { redrawList(); }
    // Makes the run's stage current and starts the worker; false when an earlier body still lives.
    bool launchRun();
    void redrawList();
    virtual void drawCell(plat::DrawContext& dc, const plat::Rect& cell, int row, int column) = 0;

    // SeqRfLevelPass::Screen, on the worker thread.
    int stage() const override { return runStage_.load(); }
    std::uint16_t selectedPair() const override { return runPair_.load(); }
    int band() const override { return 0; }
    void pairStored(int row) override;
    void finished() override;

    DmmResultList list_;
    std::uint8_t listDisplay_ = kDisplayStyle;
    SeqRfLevelPass pass_;

protected:
    int setUpBoard(BoardLines::Line board, plat::Event* cancel) override;
    int putBackBoard(BoardLines::Line board, plat::Event* cancel) override;

private:
    void showSequenceResults() override { redrawList(); }
    void attachBlocks(bool attach);

    const bool antenna_;
    std::atomic<int> runStage_{0};
    std::atomic<std::uint16_t> runPair_{0};
};
