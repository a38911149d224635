#pragma once
// The manual RF level screen (dialog 138, "Manual_RF_Level"): the RF level of the line measured pair
// by pair over the pairs the pairs choice selects, one reading per pair kept live and as reference in
// the manual results, drawn in the per-pair list by the compare view and display choice, saved to and
// recalled from the open job; the time graph and the level bar follow the board's stream.

#include "screens/manual/dmm/DmmResultList.h"
#include "screens/manual/rflevel/DlgManualRfBase.h"

class DlgManualRFLevel : public DlgManualRfBase {
public:
    static constexpr int kDialogId = RfLevelTemplates::kManualRfLevel;
    static constexpr std::uint8_t kTestKind = 3;
    static constexpr int kLevelHeading = RfLevelTemplates::kLevelHeadingId;
    static constexpr int kPairList = RfLevelTemplates::kPairListId;
    static constexpr int kHidden = RfLevelTemplates::kHiddenId;

    explicit DlgManualRFLevel(plat::Window* parent);

    int getDialogId() const override { return kDialogId; }
    std::string getName() const override { return "Manual_RF_Level"; }

    bool onInitDialog() override;
    void reset() override;
    void start() override;
    void attachHooks() override;
    void detachHooks() override;
    void update(std::int32_t eventId) override;

    void clearLive() override;
    void boardsAnsweringChanged(bool answering) override {
        DlgManualRfBase::boardsAnsweringChanged(answering);
        redrawList();
    }
    void clearReference() override;

    // The value a row of the list shows now (the pair in the current wire order), for the tests.
    std::optional<int> rowValue(int row) const;
    DmmResultList& pairList() { return pairList_; }
    std::uint8_t listDisplay() const { return listDisplay_; }

private:
    void pairStored(int row) override;
    void drawCell(plat::DrawContext& dc, const plat::Rect& cell, int row);
    void partChanged() override;
    void afterJobDialog() override;
    void redrawList();

    DmmResultList pairList_{28, 1, true};
    std::uint8_t display_ = kDisplayStyle;     // the screen's copy of the display choice
    std::uint8_t listDisplay_ = kDisplayStyle; // the list's
};
