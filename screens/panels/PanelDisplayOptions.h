#pragma once
// The display options (210, "Test Options"): which pairs the current test measures, whether it repeats,
// the display form, the wire ordering and a lock over the pair options, with Show All, Hide All, Clear
// and Compare. The option values are process-wide; the combo boxes are filled for the active test kind.

#include "ui/ObservingPanel.h"
#include "ui/PanelButton.h"


#include "platform/gui/CheckBox.h"
#include "platform/gui/ComboBox.h"

#include <cstdint>

class PanelDisplayOptions : public ObservingPanel {
public:
    explicit PanelDisplayOptions(plat::Window* parent);
    ~PanelDisplayOptions() override;

    int getDialogId() const override { return 210; }
    bool onInitDialog() override;
    void reset() override;
    void update(std::int32_t eventId) override;
    void onCommand(int id, int code) override;

    plat::CheckBox& continuous() { return continuous_; }
    plat::CheckBox& optionLock() { return lock_; }
    plat::ComboBox& pairs() { return pairs_; }
    plat::ComboBox& display() { return display_; }
    plat::ComboBox& wireOrder() { return order_; }
    PanelButton& clearButton() { return clear_; }
    PanelButton& showAllButton() { return showAll_; }
    PanelButton& hideAllButton() { return hideAll_; }
    PanelButton& compareButton() { return compare_; }

private:
    static void selectByData(plat::ComboBox& combo, std::intptr_t data);
    static bool connectionAmongWires();
    bool locked() const;
    void onKindChanged();
    void updateClear();

    plat::CheckBox continuous_;
    plat::CheckBox lock_;
    plat::ComboBox pairs_;
    plat::ComboBox display_;
    plat::ComboBox order_;
    PanelButton clear_;
    PanelButton showAll_;
    PanelButton hideAll_;
    PanelButton compare_;
};
