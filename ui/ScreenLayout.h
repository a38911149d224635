#pragma once
// The five panes of the 800 x 600 screen in the four layouts of the Scheme menu. Bit 0 of the layout
// index puts the side column on the left, bit 1 the tab bar at the top. One process-wide object.

#include "core/model/Observable.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>

class ScreenLayout : public Observable {
public:
    struct Box {
        std::int32_t x, y, cx, cy;
    };
    enum Pane { Main = 0, Panel = 1, Selector = 2, Title = 3, TabBar = 4 };
    static const std::array<std::array<Box, 5>, 4> kTable;

    static ScreenLayout& instance();
    ScreenLayout();

    void getMainRect(std::int32_t& x, std::int32_t& y, std::int32_t& cx, std::int32_t& cy) const;
    void getPanelRect(std::int32_t& x, std::int32_t& y, std::int32_t& cx, std::int32_t& cy) const;
    void getSelectorRect(std::int32_t& x, std::int32_t& y, std::int32_t& cx, std::int32_t& cy) const;
    void getTitleRect(std::int32_t& x, std::int32_t& y, std::int32_t& cx, std::int32_t& cy) const;
    void getTabBarRect(std::int32_t& x, std::int32_t& y, std::int32_t& cx, std::int32_t& cy) const;
    // The same index again changes nothing; an index above 3 is stored and notified, rectangles kept.
    void setLayout(std::uint32_t index);
    std::uint32_t getLayout() const { return layout_.load(); }

private:
    void get(Pane pane, std::int32_t& x, std::int32_t& y, std::int32_t& cx, std::int32_t& cy) const;

    mutable std::mutex mutex_;
    std::array<Box, 5> boxes_;
    std::atomic<std::uint32_t> layout_{0};
};
