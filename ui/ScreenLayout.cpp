/*
 * Holds the pane rectangles of the current layout behind a mutex, copied from one row of kTable.
 * setLayout swaps in another row and notifies observers, which read the new boxes through the
 * getters.
 */
#include "ui/ScreenLayout.h"

// Rows are by layout index and panes are in Pane order. Odd rows move the main pane to x 142 and
// the side column to x 0. Rows 2 and 3 move the tab bar to y 0 and everything else down by 40.
const std::array<std::array<ScreenLayout::Box, 5>, 4> ScreenLayout::kTable{{
    {{{0, 0, 658, 560}, {660, 68, 140, 492}, {660, 42, 140, 24}, {660, 0, 140, 40}, {0, 560, 800, 40}}},
    {{{142, 0, 658, 560}, {0, 68, 140, 492}, {0, 42, 140, 24}, {0, 0, 140, 40}, {0, 560, 800, 40}}},
    {{{0, 40, 658, 560}, {660, 108, 140, 492}, {660, 82, 140, 24}, {660, 40, 140, 40}, {0, 0, 800, 40}}},
    {{{142, 40, 658, 560}, {0, 108, 140, 492}, {0, 82, 140, 24}, {0, 40, 140, 40}, {0, 0, 800, 40}}},
}};

ScreenLayout& ScreenLayout::instance() {
    static ScreenLayout layout;
    return layout;
}

// Starts in layout 0, matching the initial value of layout_.
ScreenLayout::ScreenLayout() : boxes_(kTable[0]) {}

void ScreenLayout::get(Pane pane, std::int32_t& x, std::int32_t& y, std::int32_t& cx,
                       std::int32_t& cy) const {
    // The lock keeps a reader from copying a box while setLayout replaces the array.
    std::lock_guard lock(mutex_);
    const Box& b = boxes_[pane];
    x = b.x;
    y = b.y;
    cx = b.cx;
    cy = b.cy;
}

void ScreenLayout::getMainRect(std::int32_t& x, std::int32_t& y, std::int32_t& cx, std::int32_t& cy) const {
    get(Main, x, y, cx, cy);
}
void ScreenLayout::getPanelRect(std::int32_t& x, std::int32_t& y, std::int32_t& cx, std::int32_t& cy) const {
    get(Panel, x, y, cx, cy);
}
void ScreenLayout::getSelectorRect(std::int32_t& x, std::int32_t& y, std::int32_t& cx,
                                   std::int32_t& cy) const {
    get(Selector, x, y, cx, cy);
}
void ScreenLayout::getTitleRect(std::int32_t& x, std::int32_t& y, std::int32_t& cx, std::int32_t& cy) const {
    get(Title, x, y, cx, cy);
}
void ScreenLayout::getTabBarRect(std::int32_t& x, std::int32_t& y, std::int32_t& cx, std::int32_t& cy) const {
    get(TabBar, x, y, cx, cy);
}

void ScreenLayout::setLayout(std::uint32_t index) {
    if (layout_.load() == index) return;
    {
        std::lock_guard lock(mutex_);
        layout_.store(index);
        if (index <= 3) boxes_ = kTable[index];
    }
    // Observers are notified after the lock is released, so they can call the getters without
    // blocking on the mutex.
    notify(0);
}
