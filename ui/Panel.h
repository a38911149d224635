#pragma once
// Base of the side panels: shown in the side-panel pane, and publishing itself as the current panel.

#include "ui/ScreenPanel.h"

class Panel : public ScreenPanel {
public:
    Panel(int templateId, plat::Window* parent);

    plat::ColorRef backgroundColor() const override { return 0x805060; }
    plat::ColorRef textColor() const override { return 0xFFFFFF; }
    // Sets the current-panel value to this panel's id (notifying only when it changes).
    void reset() override;
    void getRect(std::int32_t& x, std::int32_t& y, std::int32_t& cx, std::int32_t& cy) const override;
    // Every panel answers yes.
    virtual bool isSidePanel() const { return true; }
    // Asked before the main window replaces the panel; the base lets it go.
    virtual bool panelChangeAllowed() { return true; }
};
