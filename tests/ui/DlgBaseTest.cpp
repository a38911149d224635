/*
 * Exercises the dialog base and the controls it hosts: the colour query and brush lifetime, title
 * and control colours, a template without a title, nested pop-ups with the input panel, pop-up
 * placement, grid-list hit testing and row stamps, and a slider's own scroll notifications.
 * Dialogs are built from test templates that the helper classes register before create(). In the
 * pop-up tests a ScriptedModalRunner takes the place of each modal loop: a pushed callback runs
 * inside doModal(), and its return value becomes doModal's result.
 */
#include "tests/ui/TestTemplates.h"
#include "tests/ui/UiTestSupport.h"

#include "platform/gui/ScriptedModalRunner.h"
#include "platform/gui/StaticControl.h"
#include "platform/gui/SystemColors.h"
#include "ui/DlgPopup.h"
#include "ui/GridList.h"
#include "ui/NotifySlider.h"

#include <QAbstractSlider>
#include <QMouseEvent>

#include "platform/base/Tick.h"

namespace {

// A DlgBase over a test template, by default the one with a title.
class Plain : public DlgBase {
public:
    explicit Plain(int id = testtemplates::kWithTitle) : DlgBase(id, nullptr) {
        testtemplates::registerAll();
    }
};

// A DlgPopup over the titled test template.
class Popup : public DlgPopup {
public:
    explicit Popup(std::function<void(Popup&)> inside = {})
        : DlgPopup(testtemplates::kWithTitle, nullptr), inside_(std::move(inside)) {
        testtemplates::registerAll();
    }
    std::function<void(Popup&)> inside_;
};

// A fixed 8-row, 3-column grid whose columns are 0-29, 30-69 and 70-109 px wide; taps are recorded
// as (row, column) in the order they arrive.
class Cells : public GridList {
public:
    int rowCount() const override { return 8; }
    int columnCount() const override { return 3; }
    int columnWidth(int column, int) const override { return column == 0 ? 30 : 40; }
    void onCellClicked(int row, int column) override { taps.emplace_back(row, column); }
    std::vector<std::pair<int, int>> taps;
};

} // namespace

TEST_F(UiTest, ColourQueryAnswersAndTheBrushLivesWithTheWindow) {
    Plain d;
    ASSERT_TRUE(d.create());
    const plat::Hwnd h = d.hwnd();
    struct Case {
        plat::WParam w;
        plat::LResult expected;
    };
    // Index 0 answers the background, 1 the text colour and 6 the background with the brush tag;
    // every other index shown answers 0.
    const Case cases[] = {
        {0, 0x608090}, {1, 0x200010}, {6, DlgBase::kBrushTag | 0x608090}, {10, 0}, {2, 0}, {3, 0},
        {11, 0},       {99, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(plat::sendMessage(h, plat::WM_APP_COLOR_QUERY, c.w, 0), c.expected) << c.w;
    // Each channel is cut to nine tenths by integer division, e.g. 0x90 = 144 gives 129 and 0x60 =
    // 96 gives 86.
    EXPECT_EQ(d.shadeColor(), plat::rgb(0x90 * 9 / 10, 0x80 * 9 / 10, 0x60 * 9 / 10));
    d.destroyWindow();
    // The brush is released with the window, not with the object.
    EXPECT_FALSE(d.brush().has_value());
}

TEST_F(UiTest, TitleAndControlColoursFollowTheDialog) {
    Plain d;
    ASSERT_TRUE(d.create());
    plat::CtlColors title = d.item(DlgBase::kTitleId)->queryColors();
    EXPECT_EQ(title.text, DlgBase::kTitleTextColor);
    EXPECT_EQ(title.mode, plat::BkMode::Transparent);
    EXPECT_EQ(title.brush, 0x608090u);
    const plat::CtlColors plain = d.item(1201)->queryColors();
    EXPECT_EQ(plain.text, 0x200010u);
    // While the compare view is on, the title is painted opaque on the shade colour; the empty
    // query restores the default for later tests.
    DlgBase::setCompareViewQuery([] { return true; });
    title = d.item(DlgBase::kTitleId)->queryColors();
    EXPECT_EQ(title.mode, plat::BkMode::Opaque);
    EXPECT_EQ(title.bkColor, d.shadeColor());
    DlgBase::setCompareViewQuery({});
    EXPECT_EQ(d.item(DlgBase::kTitleId)->font(), &AppFonts::tahoma12Bold());
}

TEST_F(UiTest, ADialogWithoutTheTitleStillInitialisesAndNullFontsSendNothing) {
    Plain d(testtemplates::kWithoutTitle);
    ASSERT_TRUE(d.create());
    EXPECT_EQ(d.item(DlgBase::kTitleId), nullptr);
    EXPECT_TRUE(d.brush().has_value());
    // A null font changes nothing, so the item keeps no font; a real font is applied.
    d.setControlFont(1201, plat::Font(), true);
    EXPECT_EQ(d.item(1201)->font(), nullptr);
    d.setControlFont(1201, AppFonts::tahoma10(), true);
    EXPECT_EQ(d.item(1201)->font(), &AppFonts::tahoma10());
}

TEST_F(UiTest, NestedPopupsRestoreTheOuterOneAndTheInputPanelReturns) {
    plat::InputPanel::instance().moveTo(10, 300);
    plat::InputPanel::instance().show();
    plat::ScriptedModalRunner runner;
    Popup outer;
    Popup inner;
    DlgPopup* seenInside = nullptr;
    DlgPopup* seenAfterInner = nullptr;
    bool sipDuring = true;
    // The inner script is pushed from inside the outer one, so it is the one the inner doModal()
    // runs.
    runner.push([&](plat::Dialog&) {
        EXPECT_EQ(DlgPopup::activePopup(), &outer);
        sipDuring = plat::InputPanel::instance().isShown();
        runner.push([&](plat::Dialog&) {
            seenInside = DlgPopup::activePopup();
            return 1;
        });
        EXPECT_EQ(inner.doModal(), 1);
        seenAfterInner = DlgPopup::activePopup();
        return 2;
    });
    EXPECT_EQ(outer.doModal(), 2);
    EXPECT_EQ(seenInside, &inner);
    EXPECT_EQ(seenAfterInner, &outer);
    EXPECT_EQ(DlgPopup::activePopup(), nullptr);
    EXPECT_FALSE(sipDuring);
    EXPECT_TRUE(plat::InputPanel::instance().isShown());
    EXPECT_EQ(guitest::sipPosition(), (plat::Point{10, 300}));
    // Each closed pop-up posts one notice to the main window, two here.
    EXPECT_EQ(main.count(plat::WM_APP_POPUP_CLOSED), 2);
    EXPECT_TRUE(outer.consumesKey(22, 0));
    EXPECT_FALSE(outer.consumesKey(23, 0));
}

TEST_F(UiTest, PopupPlacementBesideTheInputPanel) {
    plat::ScriptedModalRunner runner;
    Popup p;
    runner.push([&](plat::Dialog&) {
        const plat::Rect r = p.windowRect();
        const int w = r.width();
        const int h = r.height();
        // The template's 160 dialog units come out as 240 px, plus the frame on both sides.
        EXPECT_EQ(w, 240 + 2 * plat::Dialog::kFrameWidth); // 160 dialog units and the frame
        p.centreOnScreen(true);
        EXPECT_EQ(p.windowRect().left, (800 - w) / 2);
        // The centring uses the 800x600 screen less the panel's height, and the panel is then set
        // centred beneath the pop-up.
        EXPECT_EQ(p.windowRect().top, (600 - h - plat::InputPanel::kDefaultHeight) / 2);
        EXPECT_TRUE(plat::InputPanel::instance().isShown());
        EXPECT_EQ(guitest::sipPosition(),
                  (plat::Point{(800 - plat::InputPanel::kDefaultWidth) / 2, p.windowRect().top + h}));
        p.placeLeft(false);
        EXPECT_EQ(p.windowRect(), plat::Rect::fromXywh(0, (600 - h) / 2, w, h));
        p.placeTopLeft(true);
        EXPECT_EQ(p.windowRect().left, 0);
        EXPECT_EQ(guitest::sipPosition(), (plat::Point{0, 600 - plat::InputPanel::kDefaultHeight}));
        return 1;
    });
    EXPECT_EQ(p.doModal(), 1);
    // The panel is restored to its state before the pop-up.
    EXPECT_FALSE(plat::InputPanel::instance().isShown()); // it was not up before the pop-up
}

TEST_F(UiTest, GridListTapsFindTheCellAndIgnoreTheSpaceBelowTheRows) {
    Plain d;
    ASSERT_TRUE(d.create());
    Cells list;
    ASSERT_TRUE(d.setupGridList(list, 1200));
    // Eight rows of 18 px, plus one pixel.
    EXPECT_EQ(list.windowRect().height(), 8 * 18 + 1);
    EXPECT_EQ(list.getItemCount(), 8);
    EXPECT_TRUE(list.style() & plat::LVS_OWNERDRAWFIXED);
    EXPECT_TRUE(list.extendedStyle() & plat::LVS_EX_FULLROWSELECT);
    ASSERT_EQ(list.columns().size(), 1u);
    // The expected cells: (5,0) is row 0 column 0; (35,71) is row 3 column 1; (75,126) is row 7
    // column 2; (200,40) is row 2.
    tap(list, 5, 0);
    tap(list, 35, 18 * 3 + 17);
    tap(list, 75, 18 * 7);
    tap(list, 200, 40);   // beyond the last column: column 0
    // y = 144 and 145 fall below the last row, so neither is recorded.
    tap(list, 5, 18 * 8); // below the last row
    tap(list, 5, 18 * 8 + 1);
    EXPECT_EQ(list.taps, (std::vector<std::pair<int, int>>{{0, 0}, {3, 1}, {7, 2}, {2, 0}}));
    list.setCapture(); // while any window holds the mouse, taps go nowhere
    tap(list, 5, 5);
    plat::Window::releaseCapture();
    EXPECT_EQ(list.taps.size(), 4u);
    // An id with no item in the template is refused.
    EXPECT_FALSE(d.setupGridList(list, 4242));
    // A list that does not follow the dialog keeps the system window background.
    EXPECT_EQ(list.listBackground(), plat::SystemColors::get(plat::SystemColors::WindowBg));
}

TEST_F(UiTest, GridListThatFollowsTheDialogAsksForItsBackground) {
    struct Following : Cells {
        bool followsDialogColours() const override { return true; }
    };
    Plain d;
    ASSERT_TRUE(d.create());
    Following list;
    ASSERT_TRUE(d.setupGridList(list, 1200));
    EXPECT_EQ(list.listBackground(), 0x608090u);
}

TEST_F(UiTest, GridListStampsStoredRowsWithTheTickCount) {
    Plain d;
    ASSERT_TRUE(d.create());
    Cells list;
    ASSERT_TRUE(d.setupGridList(list, 1200));
    const std::uint32_t before = plat::tickCount();
    EXPECT_EQ(plat::sendMessage(list.hwnd(), plat::WM_APP_PAIR_DONE, 0, 5), 0);
    // Row 5 is stamped with the tick count when the message arrives, so its data is non-zero.
    EXPECT_GE(static_cast<std::uint32_t>(list.getItemData(5)) - before, 0u);
    EXPECT_NE(list.getItemData(5), 0);
    // Rows 8 and -1 are out of range and are ignored, so every row except 5 stays 0.
    plat::sendMessage(list.hwnd(), plat::WM_APP_PAIR_DONE, 0, 8);
    plat::sendMessage(list.hwnd(), plat::WM_APP_PAIR_DONE, 0, -1);
    for (int r = 0; r < 8; ++r) {
        if (r != 5) {
            EXPECT_EQ(list.getItemData(r), 0) << r;
        }
    }
}

TEST_F(UiTest, NotifySliderGetsItsOwnScrollMessages) {
    struct Probe : NotifySlider {
        std::vector<std::pair<int, int>> seen;
        void onPositionChanged(int code, int position) override { seen.emplace_back(code, position); }
    };
    static constexpr plat::DialogItem items[] = {
        {50, plat::ItemKind::Slider, "", 4, 4, 80, 12, testtemplates::kVis}};
    static constexpr plat::DialogTemplate t[] = {{7199, 0, 0, 100, 30, 0, items}};
    plat::DialogTemplates::add(t);
    DlgBase d(7199, nullptr);
    ASSERT_TRUE(d.create());
    Probe s;
    ASSERT_TRUE(d.attachControl(s, 50));
    s.setRange(0, 10);
    s.setPos(4);
    // Setting the range and position from code reports nothing; only a user action reaches
    // onPositionChanged.
    EXPECT_TRUE(s.seen.empty());
    static_cast<QAbstractSlider*>(s.widget())->triggerAction(QAbstractSlider::SliderPageStepAdd);
    ASSERT_EQ(s.seen.size(), 1u);
    // The slider reports the page-right code and its new position, 10, to itself.
    EXPECT_EQ(s.seen[0], (std::pair<int, int>{plat::SB_PAGERIGHT, 10}));
}
