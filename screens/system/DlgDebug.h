#pragma once
// "Debug Functionality": the serial-message switch, two FDR options, the capacitance method and FDR
// point, which FDR range the FDR screen shows, the two FDR sweep ranges ("Set" once they are valid), a
// service code run by number ("Go") and the FDR calibration. Every control writes its value at once.

#include "resources/dialogs/system/SystemTemplates.h"
#include "ui/ColorEdit.h"
#include "ui/DlgPopup.h"
#include "ui/GreenButton.h"

#include "platform/gui/CheckBox.h"
#include "platform/gui/ComboBox.h"
#include "platform/gui/EditControl.h"
#include "platform/gui/RadioButton.h"

#include <array>
#include <cstdint>
#include <functional>

class FDRSweepConfig;
struct FdrRangeSettings;

class DlgDebug : public DlgPopup {
public:
    static constexpr int kTemplateId = SystemTemplates::kDebug;
    static constexpr int kCalibrateFdrCommand = 32836;

    // `serviceCommand` runs a service code; `lastCode` is the service keypad's last code (0: none).
    DlgDebug(FDRSweepConfig& sweep, std::function<void(std::uint32_t)> serviceCommand, std::uint32_t lastCode,
             plat::Window* parent);

    bool onInitDialog() override;
    void onCommand(int id, int code) override;
    // The sweep ranges the combos describe (stored values where a combo has no selection).
    void chosenRanges(FdrRangeSettings& shortRange, FdrRangeSettings& longRange) const;
    bool setEnabled() const;

private:
    void fill(plat::ComboBox& combo, int column, int row);
    void evaluate();

    FDRSweepConfig& sweep_;
    std::function<void(std::uint32_t)> serviceCommand_;
    std::uint32_t lastCode_;
    GreenButton close_, calibrate_, go_, set_;
    plat::CheckBox serial_, rounded_, fdrSave_, normal_;
    plat::RadioButton short_, long_;
    plat::EditControl microcode_;
    // Start, step, skip, dwell of Short, then of Long; then the capacitance point.
    std::array<plat::ComboBox, 8> sweepCombos_;
    plat::ComboBox capacitance_;
};
