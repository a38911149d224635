#pragma once
// The sequence antenna screen (dialog 137, "Seq_Antenna"): one level through the antenna a run, into
// the low band (the VORNE RF probe) or the high band (the VORNE microwave antenna) of the current
// stage's antenna block; the antenna the device detects (the antenna sense) is named and chosen.

#include "screens/sequence/rflevel/DlgSeqRfBase.h"

#include "platform/gui/RadioButton.h"

#include <optional>
#include <string>

class DlgSeqAntenna : public DlgSeqRfBase {
public:
    static constexpr int kDialogId = RfLevelTemplates::kSeqAntenna;
    static constexpr std::uint8_t kTestKind = 15;
    static constexpr std::int32_t kSenseEvent = 40;

    explicit DlgSeqAntenna(plat::Window* parent) : DlgSeqRfBase(kDialogId, true, 1, 2, parent) {}

    int getDialogId() const override { return kDialogId; }
    std::string getName() const override { return "Seq_Antenna"; }

    bool onInitDialog() override;
    void reset() override;
    int start() override;
    void stop() override;
    void attachHooks() override;
    void detachHooks() override;
    void update(std::int32_t eventId) override;

    // The chosen band's value of the current stage's antenna block back to none (the other kept).
    void clearStageResults();
    // The value a band (0 low, 1 high) shows now.
    std::optional<int> bandValue(int band) const;
    int chosenBand() const { return band_.load(); }
    std::string detectionText() const { return itemText(RfLevelTemplates::kDetectionId); }
    plat::RadioButton& probeButton() { return probe_; }
    plat::RadioButton& microwaveButton() { return microwave_; }

protected:
    int setUpBoard(BoardLines::Line board, plat::Event* cancel) override;

private:
    int band() const override { return band_.load(); }
    void drawCell(plat::DrawContext& dc, const plat::Rect& cell, int row, int column) override;
    void showDetection();

    plat::RadioButton probe_;
    plat::RadioButton microwave_;
    std::atomic<int> band_{0};
};
