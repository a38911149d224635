#pragma once
// The strip of six tabs through which the operator opens the main menus. A tap on tab i is sent to
// the main window as the key message WM_APP+4 with code 32 + i, so tabs and front-panel keys share
// one path. Tab 1321 reads "Summary" while the display options panel is the current panel.

#include "core/model/Observer.h"
#include "resources/dialogs/base/BaseTemplates.h"
#include "ui/ScreenPanel.h"
#include "ui/TabButton.h"

#include <array>

class TabBar : public ScreenPanel, public Observer {
public:
    static constexpr int kTemplateId = BaseTemplates::kTabBar;
    static constexpr int kFirstTabId = BaseTemplates::kJobTabId;
    static constexpr int kTabCount = 6;
    static constexpr int kFirstTabCode = 32;
    static constexpr int kDisplayOptionsPanelId = 210;
    static constexpr int kOptionsTabId = BaseTemplates::kOptionsTabId;
    static const std::array<plat::Rect, kTabCount> kPlacement;

    explicit TabBar(plat::Window* parent);
    ~TabBar() override;

    plat::ColorRef backgroundColor() const override { return 0x30080C; }
    plat::ColorRef textColor() const override { return 0x00FFFF; }
    int getDialogId() const override { return kTemplateId; }
    void getRect(std::int32_t& x, std::int32_t& y, std::int32_t& cx, std::int32_t& cy) const override;
    virtual bool isSidePanel() const { return true; }
    // The screen rectangle of tab index (0..5); any other index gives the empty rectangle.
    void getTabRect(int index, plat::Rect& rect) const;

    bool onInitDialog() override;
    void onCommand(int id, int code) override;
    void update(std::int32_t eventId) override;
    bool summaryShown() const { return summaryShown_ != 0; }
    TabButton& tab(int index) { return tabs_[static_cast<std::size_t>(index)]; }

protected:
    void onWidgetGone() override;

private:
    std::array<TabButton, kTabCount> tabs_;
    std::uint32_t summaryShown_ = 0;
};
