#pragma once
// Base of the screens embedded in the main window (test screens, side panels, tab bar): placed in its
// pane of the screen layout when shown. Enter and Escape never close an embedded screen.

#include "ui/DlgBase.h"

#include <cstdint>

class ScreenPanel : public DlgBase {
public:
    ScreenPanel(int templateId, plat::Window* parent);

    void onOK() override {}
    void onCancel() override {}

    virtual void show();
    virtual void hide();
    // Repaints the whole screen; derived screens call it first in their own reset.
    virtual void reset();
    // The screen's dialog template id, which is also its screen id.
    virtual int getDialogId() const = 0;
    virtual void getRect(std::int32_t& x, std::int32_t& y, std::int32_t& cx, std::int32_t& cy) const = 0;
};
