#pragma once
// The manual antenna RF level screen (dialog 162, "Manual_Antenna"): the RF level heard through the
// antenna input, drawn as the time graph and the level bar; one sample a run, or samples while the
// run is continuous. It keeps no per-pair readings and has no pair strip.

#include "screens/manual/rflevel/DlgManualRfBase.h"

class DlgManualRFAntennaLevel : public DlgManualRfBase {
public:
    static constexpr int kDialogId = RfLevelTemplates::kManualAntenna;
    static constexpr std::uint8_t kTestKind = 4;

    explicit DlgManualRFAntennaLevel(plat::Window* parent) : DlgManualRfBase(kDialogId, true, parent) {}

    int getDialogId() const override { return kDialogId; }
    std::string getName() const override { return "Manual_Antenna"; }

    bool onInitDialog() override;
    void reset() override;
    void start() override;
    void attachHooks() override;
    void detachHooks() override;
    void update(std::int32_t eventId) override;

private:
    std::uint8_t display_ = kDisplayStyle;
};
