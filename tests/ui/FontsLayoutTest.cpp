/*
 * Checks two parts of the screen code. AppFonts keeps its fonts null until create() and then gives
 * them fixed pixel sizes, weights and families. ScreenLayout has four layouts that place the main
 * pane, side column, tab bar, selector and title, and it notifies attached observers only when the
 * layout index actually changes.
 */
#include "tests/ui/UiTestSupport.h"

#include "core/model/Observer.h"
#include "ui/ScreenLayout.h"

TEST(AppFonts, NullBeforeCreateThenTheSetAtFixedPixelSizes) {
    guitest::app();
    // Releasing first makes the null checks hold even if an earlier test already created the
    // fonts.
    AppFonts::release();
    EXPECT_TRUE(AppFonts::tahoma12Bold().isNull());
    EXPECT_TRUE(AppFonts::tahoma10().isNull());
    AppFonts::create();
    struct Case {
        const plat::Font& font;
        int pixels;
        bool bold;
        const char* face;
    };
    // The expected pixel sizes are the point size times 4/3 rounded down, as 32 points to 42 and
    // 14 to 18. at() indexes the font table itself, and indices 32 and 35 hold monospaced fonts,
    // unlike tahoma32().
    const Case cases[] = {
        {AppFonts::tahoma9Bold(), 12, true, "DejaVu Sans"},
        {AppFonts::tahoma10(), 13, false, "DejaVu Sans"},
        {AppFonts::tahoma10Bold(), 13, true, "DejaVu Sans"},
        {AppFonts::tahoma12(), 16, false, "DejaVu Sans"},
        {AppFonts::tahoma12Bold(), 16, true, "DejaVu Sans"},
        {AppFonts::tahoma14(), 18, false, "DejaVu Sans"},
        {AppFonts::tahoma14Bold(), 18, true, "DejaVu Sans"},
        {AppFonts::tahoma18Bold(), 24, true, "DejaVu Sans"},
        {AppFonts::tahoma20(), 26, false, "DejaVu Sans"},
        {AppFonts::tahoma22(), 29, false, "DejaVu Sans"},
        {AppFonts::tahoma28(), 37, false, "DejaVu Sans"},
        {AppFonts::tahoma30(), 40, false, "DejaVu Sans"},
        {AppFonts::tahoma32(), 42, false, "DejaVu Sans"},
        {AppFonts::tahoma(7, false), 9, false, "DejaVu Sans"},
        {AppFonts::tahoma(36, true), 48, true, "DejaVu Sans"},
        {AppFonts::at(32), 42, false, "DejaVu Sans Mono"},
        {AppFonts::at(35), 26, false, "DejaVu Sans Mono"},
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(c.font.isNull());
        EXPECT_EQ(c.font.qfont().pixelSize(), c.pixels) << c.font.points();
        EXPECT_EQ(c.font.qfont().bold(), c.bold) << c.font.points();
        EXPECT_EQ(c.font.qfont().family().toStdString(), c.face);
    }
    for (int i = 0; i < AppFonts::kFontCount; ++i)
        EXPECT_FALSE(AppFonts::at(i).isNull()) << i;
    // One past the end of the table yields a null font rather than failing.
    EXPECT_TRUE(AppFonts::at(AppFonts::kFontCount).isNull());
}

namespace {
struct Counter : Observer {
    // Counts every notification, whatever value it carries.
    int calls = 0;
    void update(std::int32_t) override { ++calls; }
};
} // namespace

TEST(ScreenLayout, TheFourLayoutsAndTheirNotifications) {
    ScreenLayout layout;
    Counter counter;
    layout.attach(&counter, 1, 0);
    for (std::uint32_t index : {0u, 1u, 2u, 3u}) {
        layout.setLayout(index);
        std::int32_t x, y, cx, cy;
        layout.getMainRect(x, y, cx, cy);
        // Bit 0 of the index puts the side column left of the main pane, and bit 1 puts the tab
        // bar on top.
        EXPECT_EQ(x, index & 1 ? 142 : 0);
        EXPECT_EQ(y, index & 2 ? 40 : 0);
        EXPECT_EQ(cy, 560);
        std::int32_t px, py, pcx, pcy;
        layout.getPanelRect(px, py, pcx, pcy);
        // The main pane and the side column leave a 2-pixel gap; the tab bar takes the other 40 rows.
        EXPECT_EQ(cx + 2 + pcx, 800);
        // The figures fit a 140-pixel column: 140 + 2 = 142 to the right of it, and a 658-pixel
        // main pane plus the gap starts the column at 660.
        EXPECT_EQ(std::abs(x - px), index & 1 ? 142 : 660);
        std::int32_t tx, ty, tcx, tcy;
        layout.getTabBarRect(tx, ty, tcx, tcy);
        EXPECT_EQ(tcx, 800);
        EXPECT_EQ(tcy + cy, 600);
        EXPECT_EQ(ty, index & 2 ? 0 : 560);
        std::int32_t sx, sy, scx, scy, hx, hy, hcx, hcy;
        layout.getSelectorRect(sx, sy, scx, scy);
        layout.getTitleRect(hx, hy, hcx, hcy);
        // The selector sits 42 pixels below the title, and the panel starts 26 pixels below the
        // selector.
        EXPECT_EQ(sy, hy + 42);
        EXPECT_EQ(py, sy + 26);
        EXPECT_EQ(layout.getLayout(), index);
    }
    EXPECT_EQ(counter.calls, 3); // layout 0 was already current
    layout.setLayout(3);
    EXPECT_EQ(counter.calls, 3);
    // An index outside 0 to 3 is stored and notified, yet no rectangle moves.
    layout.setLayout(7);
    EXPECT_EQ(counter.calls, 4);
    EXPECT_EQ(layout.getLayout(), 7u);
    std::int32_t x, y, cx, cy;
    layout.getMainRect(x, y, cx, cy);
    EXPECT_EQ(x, 142); // layout 3's rectangles stay
    EXPECT_EQ(y, 40);
    layout.detach(&counter);
}
