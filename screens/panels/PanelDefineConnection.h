#pragma once
// The Define Connection panel (207): which of the eight wires are there ("Available"), and the balanced
// pairs. A new pair is made by choosing a first and a second wire and "Add"; a row is chosen and taken
// out with "Del". Every change of the balanced pairs is saved at once, so the pairs outlive the program.
// While a test runs, the cells take no click.

#include "screens/panels/PinCellCtrl.h"
#include "ui/ObservingPanel.h"
#include "ui/PanelButton.h"


#include <array>
#include <cstdint>

class PanelDefineConnection : public ObservingPanel {
public:
    static constexpr int kRows = 4;

    explicit PanelDefineConnection(plat::Window* parent);
    ~PanelDefineConnection() override;

    int getDialogId() const override { return 207; }
    bool onInitDialog() override;
    void reset() override;
    void update(std::int32_t eventId) override;
    void onCommand(int id, int code) override;
    plat::LResult windowProc(std::uint32_t message, plat::WParam w, plat::LParam l) override;

    // Wire w (1..8) of a column.
    PinCellCtrl& availableCell(int w) { return available_[static_cast<std::size_t>(w - 1)]; }
    PinCellCtrl& firstCell(int w) { return first_[static_cast<std::size_t>(w - 1)]; }
    PinCellCtrl& secondCell(int w) { return second_[static_cast<std::size_t>(w - 1)]; }
    // Balanced row r (0..3).
    PinCellCtrl& rowFirstCell(int r) { return rowFirst_[static_cast<std::size_t>(r)]; }
    PinCellCtrl& rowSecondCell(int r) { return rowSecond_[static_cast<std::size_t>(r)]; }
    PanelButton& addButton() { return add_; }
    PanelButton& delButton() { return del_; }
    PanelButton& connectionsButton() { return connections_; }

private:
    void onCellClicked(int id);
    void onAdd();
    void onDel();
    void showAvailable();
    void showWireColumns();
    void showRows();

    std::array<PinCellCtrl, 8> available_, first_, second_;
    std::array<PinCellCtrl, kRows> rowFirst_, rowSecond_;
    PanelButton connections_, add_, del_;
};
