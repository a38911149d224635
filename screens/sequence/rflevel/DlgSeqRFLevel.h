#pragma once
// The sequence RF level screen (dialog 154, "Seq_RF_Level"): the RF level of every pair of the eight
// wires into the current stage's RF level block, shown in the pair list by the compare panel and the
// display choice; the time graph and the level bar follow the stream while the run goes on.

#include "screens/manual/rflevel/RfLevelViews.h"
#include "screens/sequence/rflevel/DlgSeqRfBase.h"

#include <optional>

class DlgSeqRFLevel : public DlgSeqRfBase {
public:
    static constexpr int kDialogId = RfLevelTemplates::kSeqRfLevel;
    static constexpr std::uint8_t kTestKind = 14;

    explicit DlgSeqRFLevel(plat::Window* parent);

    int getDialogId() const override { return kDialogId; }
    std::string getName() const override { return "Seq_RF_Level"; }

    bool onInitDialog() override;
    void reset() override;
    int start() override;
    void stop() override;
    void onCommand(int id, int code) override;
    void onTimer(unsigned timerId) override;

    // The current stage's RF level block cleared, the history emptied, everything repainted.
    void clearStageResults();
    // The value a row (a pair in the current wire order) shows now.
    std::optional<int> rowValue(int row) const;
    RfLevelViews& views() { return views_; }
    void boardsAnsweringChanged(bool answering) override {
        DlgSeqRfBase::boardsAnsweringChanged(answering);
        views_.setLive(answering);
    }

private:
    void drawCell(plat::DrawContext& dc, const plat::Rect& cell, int row, int column) override;

    RfLevelViews views_;
};
