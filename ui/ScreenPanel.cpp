/*
 * Embedded screens take their pane's rectangle each time they are shown, with no activation or
 * z-order change. Hooks attach after the window is shown and detach before it is hidden.
 */
#include "ui/ScreenPanel.h"

#include "platform/gui/GuiMessages.h"

ScreenPanel::ScreenPanel(int templateId, plat::Window* parent) : DlgBase(templateId, parent) {}

void ScreenPanel::show() {
    std::int32_t x = 0, y = 0, cx = 0, cy = 0;
    getRect(x, y, cx, cy);
    setWindowPos(x, y, cx, cy, plat::SWP_NOACTIVATE | plat::SWP_NOZORDER);
    plat::Window::show(true);
    attachHooks();
}

void ScreenPanel::hide() {
    detachHooks();
    plat::Window::show(false);
}

void ScreenPanel::reset() {
    invalidate(true);
}
