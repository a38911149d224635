#pragma once
// The Connection panel (145): the primary and secondary columns of pins 1..8, the banana posts, the
// open choices and the shield "S", with the radios "Mod8" and "Banana" and "Define". A click works
// out the new pair (ConnectionRules::click) and asks the main window to connect it (WM_APP+15); the
// cells follow the pair the board reports and the wires the operator made available.

#include "screens/panels/ConnectionRules.h"
#include "screens/panels/PinCellCtrl.h"
#include "ui/ObservingPanel.h"
#include "ui/PanelButton.h"


#include "platform/gui/RadioButton.h"

#include <array>
#include <cstdint>

class PanelConnection : public ObservingPanel {
public:
    static constexpr const char* kMod8Error =
        "Error Auto Selecting Mod-8 Pair.\nPlease Select Available Pair Manually.";

    explicit PanelConnection(plat::Window* parent);
    ~PanelConnection() override;

    int getDialogId() const override { return 145; }
    bool onInitDialog() override;
    void reset() override;
    void update(std::int32_t eventId) override;
    void onCommand(int id, int code) override;
    plat::LResult windowProc(std::uint32_t message, plat::WParam w, plat::LParam l) override;

    // Pin k (1..8) of a column.
    PinCellCtrl& pin(int k, bool primary) {
        return (primary ? primaryPins_ : secondaryPins_)[static_cast<std::size_t>(k - 1)];
    }
    PinCellCtrl& red() { return red_; }
    PinCellCtrl& blackPrimary() { return blackPrimary_; }
    PinCellCtrl& blackSecondary() { return blackSecondary_; }
    PinCellCtrl& green() { return green_; }
    PinCellCtrl& openPrimary() { return openPrimary_; }
    PinCellCtrl& openSecondary() { return openSecondary_; }
    PinCellCtrl& shield() { return shield_; }
    plat::RadioButton& mod8() { return mod8_; }
    plat::RadioButton& banana() { return banana_; }
    PanelButton& defineButton() { return define_; }
    bool bananaMode() const { return bananaMode_; }

private:
    void onCellClicked(PinCellCtrl& cell);
    void onBanana();
    void onMod8();
    void postPair(ConnectionRules::Pair pair);
    void showRadios(const ConnectionRules::Radios& r);
    void showSelection();
    void showWires();
    PinCellCtrl* primaryCellFor(std::uint8_t wire);
    PinCellCtrl* secondaryCellFor(std::uint8_t wire, bool plusHW);
    void tell(const char* text);

    std::array<PinCellCtrl, 8> primaryPins_;
    std::array<PinCellCtrl, 8> secondaryPins_;
    PinCellCtrl red_, blackPrimary_, blackSecondary_, green_;
    PinCellCtrl openPrimary_, openSecondary_, shield_;
    PanelButton define_;
    plat::RadioButton mod8_;
    plat::RadioButton banana_;
    bool bananaMode_ = false;
    PinCellCtrl* selectedPrimary_ = nullptr;
    PinCellCtrl* selectedSecondary_ = nullptr;
};
