#pragma once
// The Wire Order panel (148): the eight positions of the wire map, each showing the wire counted there.
// A position is selected by a click and moved one place with "Up" or "Down"; "Default" puts the natural
// order back and the combo box chooses one of the five standard orders. Nothing changes while a test runs.

#include "screens/panels/PinCellCtrl.h"
#include "ui/ObservingPanel.h"
#include "ui/PanelButton.h"


#include "platform/gui/ComboBox.h"

#include <array>
#include <cstdint>

class PanelWireOrder : public ObservingPanel {
public:
    explicit PanelWireOrder(plat::Window* parent);
    ~PanelWireOrder() override;

    int getDialogId() const override { return 148; }
    bool onInitDialog() override;
    void reset() override;
    void update(std::int32_t eventId) override;
    void onCommand(int id, int code) override;
    plat::LResult windowProc(std::uint32_t message, plat::WParam w, plat::LParam l) override;

    PinCellCtrl& position(int p) { return cells_[static_cast<std::size_t>(p)]; }
    PanelButton& upButton() { return up_; }
    PanelButton& downButton() { return down_; }
    PanelButton& defaultButton() { return default_; }
    PanelButton& defineButton() { return define_; }
    plat::ComboBox& orderCombo() { return combo_; }
    // The selected position, or -1.
    int selectedPosition() const { return selected_; }

private:
    void select(int p);
    void showWires();
    void showEnabling();
    void move(int step);

    std::array<PinCellCtrl, 8> cells_;
    PanelButton default_, up_, down_, define_;
    plat::ComboBox combo_;
    int selected_ = -1;
};
