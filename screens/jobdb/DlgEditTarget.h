#pragma once
// A target's name and available wires (225, "Edit target name:"), for a new target too. A wire-mask
// target shows its eight wires as toggles (on where the mask has the bit); a wire-list target's toggles
// are disabled and its mask is 255. The name is checked as DlgNodeName checks it.

#include "screens/jobdb/DlgNodeName.h"
#include "screens/jobdb/WireToggleButton.h"
#include "platform/gui/RadioButton.h"

#include <array>
#include <cstdint>

class DlgEditTarget : public DlgNodeName {
public:
    DlgEditTarget(plat::Window* parent, std::string current, bool wireList, std::uint8_t mask,
                  std::function<bool(const std::string&)> taken);

    bool wireList() const { return wireList_; }
    std::uint8_t mask() const { return mask_; }

    bool onInitDialog() override;
    void onOK() override;
    void onCommand(int id, int code) override;

private:
    void enableToggles(bool enabled);

    bool wireList_;
    std::uint8_t mask_;
    std::array<WireToggleButton, 8> wires_;
    WireToggleButton legendOn_;
    WireToggleButton legendOff_;
    plat::RadioButton modular_;
    plat::RadioButton custom_;
};
