/*
 * Stands in for a side panel, showing its catalogue title. The page selector (kPageSelectorId) is
 * given the selector rectangle and the ScreenPanel reset; every other panel uses the Panel
 * defaults.
 */
#include "shell/PlaceholderPanel.h"

#include "ui/ScreenLayout.h"
#include "shell/ShellTemplates.h"

PlaceholderPanel::PlaceholderPanel(const ScreenCatalogue::Entry& entry, plat::Window* parent)
    : Panel(entry.dialogId, parent), entry_(entry) {
    ShellTemplates::registerAll();
}

bool PlaceholderPanel::onInitDialog() {
    Panel::onInitDialog();
    setTitle(entry_.title);
    return true;
}

void PlaceholderPanel::reset() {
    // The page selector is not a page: it never becomes the current panel.
    if (isPageSelector())
        ScreenPanel::reset();
    else
        Panel::reset();
}

void PlaceholderPanel::getRect(std::int32_t& x, std::int32_t& y, std::int32_t& cx, std::int32_t& cy) const {
    if (isPageSelector())
        ScreenLayout::instance().getSelectorRect(x, y, cx, cy);
    else
        Panel::getRect(x, y, cx, cy);
}
