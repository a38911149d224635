/*
 * Checks the bottom tab bar. Clicking each tab sends its key code to the main window, and tab 3
 * reads Summary only while the display-options panel is current. Tab rectangles are given in
 * screen coordinates.
 */
#include "tests/ui/UiTestSupport.h"

#include "ui/ScreenLayout.h"
#include "ui/ShellValues.h"
#include "ui/TabBar.h"

#include <QAbstractButton>

TEST_F(UiTest, TabClicksSendTheirKeyCodesToTheMainWindow) {
    TabBar bar(nullptr);
    ASSERT_TRUE(bar.create());
    bar.show();
    for (int i = 0; i < TabBar::kTabCount; ++i) {
        EXPECT_EQ(bar.tab(i).windowRect(), TabBar::kPlacement[static_cast<std::size_t>(i)]);
        // Clicking through each button widget sends WM_APP_KEY in order, tab i giving code 32 + i
        // with LParam 1.
        static_cast<QAbstractButton*>(bar.tab(i).widget())->click();
    }
    ASSERT_EQ(main.count(plat::WM_APP_KEY), 6);
    int i = 0;
    for (const auto& m : main.received)
        if (m.message == plat::WM_APP_KEY) {
            EXPECT_EQ(m.w, static_cast<plat::WParam>(32 + i++));
            EXPECT_EQ(m.l, 1);
        }
    EXPECT_EQ(bar.tab(0).windowText(), "Job");
    EXPECT_EQ(bar.tab(5).windowText(), "System");
    EXPECT_EQ(bar.windowRect(), plat::Rect::fromXywh(0, 560, 800, 40));
}

TEST_F(UiTest, OptionsTabReadsSummaryWhileTheDisplayOptionsPanelIsCurrent) {
    currentPanelValue().set(0, 0);
    TabBar bar(nullptr);
    ASSERT_TRUE(bar.create());
    EXPECT_EQ(bar.tab(3).windowText(), "Options");
    struct Renames : Observer {
        void update(std::int32_t) override {}
    };
    // The rename follows changes of the current panel. A repeated notify for the same panel leaves
    // tab 3's text alone, panel 165 restores Options, and panel 204 leaves the text as it was.
    currentPanelValue().set(TabBar::kDisplayOptionsPanelId, 1);
    EXPECT_TRUE(bar.summaryShown());
    EXPECT_EQ(bar.tab(3).windowText(), "Summary");
    bar.tab(3).setWindowText("marker"); // a second notification for the same panel renames nothing
    currentPanelValue().notify(0);
    EXPECT_EQ(bar.tab(3).windowText(), "marker");
    currentPanelValue().set(165, 1);
    EXPECT_EQ(bar.tab(3).windowText(), "Options");
    bar.tab(3).setWindowText("marker");
    currentPanelValue().set(204, 1);
    EXPECT_EQ(bar.tab(3).windowText(), "marker");
    currentPanelValue().set(0, 0);
}

TEST_F(UiTest, TabRectanglesOnTheScreen) {
    TabBar bar(nullptr);
    plat::Rect r;
    // Rectangles sit 3 pixels inside the bar's top at y 560 and are given before create. Indices
    // outside 0 to 5 set r to an empty rectangle.
    bar.getTabRect(0, r);
    EXPECT_EQ(r, plat::Rect::fromXywh(3, 563, 124, 34));
    bar.getTabRect(5, r);
    EXPECT_EQ(r, plat::Rect::fromXywh(663, 563, 134, 34));
    bar.getTabRect(6, r);
    EXPECT_EQ(r, plat::Rect{});
    bar.getTabRect(-1, r);
    EXPECT_EQ(r, plat::Rect{});
    EXPECT_EQ(bar.getDialogId(), 211);
}
