/*
 * Side-panel base: the panel is placed in the layout's Panel pane, and on reset it repaints and
 * then publishes its dialog id as the current panel.
 */
#include "ui/Panel.h"

#include "ui/ScreenLayout.h"
#include "ui/ShellValues.h"

Panel::Panel(int templateId, plat::Window* parent) : ScreenPanel(templateId, parent) {}

void Panel::reset() {
    ScreenPanel::reset();
    currentPanelValue().set(getDialogId(), 1);
}

void Panel::getRect(std::int32_t& x, std::int32_t& y, std::int32_t& cx, std::int32_t& cy) const {
    ScreenLayout::instance().getPanelRect(x, y, cx, cy);
}
