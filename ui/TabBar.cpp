/*
 * Builds the six tab buttons at fixed offsets inside the bar and turns their clicks into key
 * messages for the main window. It also follows the current-panel value to relabel the options
 * tab. The bar attaches as an observer in onInitDialog and detaches when its widget goes or it is
 * destroyed.
 */
#include "ui/TabBar.h"

#include "platform/gui/GuiMessages.h"
#include "ui/ScreenLayout.h"
#include "ui/ShellValues.h"

// Five 124-pixel tabs on a 132-pixel pitch from x 3, then a last tab 134 wide, ending at x 797.
const std::array<plat::Rect, TabBar::kTabCount> TabBar::kPlacement{
    plat::Rect::fromXywh(3, 3, 124, 34),   plat::Rect::fromXywh(135, 3, 124, 34),
    plat::Rect::fromXywh(267, 3, 124, 34), plat::Rect::fromXywh(399, 3, 124, 34),
    plat::Rect::fromXywh(531, 3, 124, 34), plat::Rect::fromXywh(663, 3, 134, 34),
};

TabBar::TabBar(plat::Window* parent) : ScreenPanel(kTemplateId, parent) {}

TabBar::~TabBar() {
    currentPanelValue().detach(this);
}

void TabBar::getRect(std::int32_t& x, std::int32_t& y, std::int32_t& cx, std::int32_t& cy) const {
    ScreenLayout::instance().getTabBarRect(x, y, cx, cy);
}

void TabBar::getTabRect(int index, plat::Rect& rect) const {
    if (index < 0 || index >= kTabCount) {
        rect = {};
        return;
    }
    std::int32_t x = 0, y = 0, cx = 0, cy = 0;
    getRect(x, y, cx, cy);
    // In layout 0 the tab bar sits at (0, 560), so tab 1 comes out at (135, 563).
    rect = kPlacement[static_cast<std::size_t>(index)].offset(x, y);
}

bool TabBar::onInitDialog() {
    ScreenPanel::onInitDialog();
    for (int i = 0; i < kTabCount; ++i) {
        TabButton& t = tabs_[static_cast<std::size_t>(i)];
        attachOwnerDrawButton(t, kFirstTabId + i);
        t.moveWindow(kPlacement[static_cast<std::size_t>(i)], false);
    }
    summaryShown_ = 0;
    currentPanelValue().attach(this, kCurrentPanelEvent, 1);
    // Called directly so the caption matches a value that was set before attaching.
    update(kCurrentPanelEvent);
    return true;
}

void TabBar::onWidgetGone() {
    currentPanelValue().detach(this);
    ScreenPanel::onWidgetGone();
}

void TabBar::onCommand(int id, int code) {
    if (code == plat::BN_CLICKED && id >= kFirstTabId && id < kFirstTabId + kTabCount) {
        // The third tab sends code 34, with 1 as the last parameter; other commands go to the
        // base.
        plat::sendMessage(plat::mainWindow(), plat::WM_APP_KEY,
                          static_cast<plat::WParam>(kFirstTabCode + id - kFirstTabId), 1);
        return;
    }
    ScreenPanel::onCommand(id, code);
}

void TabBar::update(std::int32_t eventId) {
    if (eventId != kCurrentPanelEvent) return;
    const bool optionsPanel = currentPanelValue().get() == kDisplayOptionsPanelId;
    // The caption is rewritten only when the options panel comes or goes, not on every
    // notification.
    if (optionsPanel && summaryShown_ == 0) {
        summaryShown_ = 1;
        setControlText(kOptionsTabId, "Summary");
    } else if (!optionsPanel && summaryShown_ == 1) {
        summaryShown_ = 0;
        setControlText(kOptionsTabId, "Options");
    }
}
