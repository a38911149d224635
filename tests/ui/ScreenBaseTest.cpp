/*
 * Checks the test-screen and side-panel bases built on the test templates. StripScreen places its
 * three strips on the template's custom items 1400 to 1402, and PlainSidePanel is a bare panel
 * reporting id 165. Each screen test first installs a FakePairModel as the global pair model and
 * removes it at the end, so the strips have a model to observe and later tests start without one.
 */
#include "tests/ui/FakePairModel.h"
#include "tests/ui/TestTemplates.h"
#include "tests/ui/UiTestSupport.h"

#include "core/model/EventIds.h"
#include "ui/Panel.h"
#include "ui/ScreenLayout.h"
#include "ui/ShellValues.h"
#include "ui/TestScreenBase.h"

namespace {

class StripScreen : public TestScreenBase {
public:
    StripScreen() : TestScreenBase(testtemplates::kScreen, nullptr) { testtemplates::registerAll(); }
    int getDialogId() const override { return testtemplates::kScreen; }
    std::string getName() const override { return "Manual_DMM"; }
    bool onInitDialog() override {
        TestScreenBase::onInitDialog();
        placeStrip(pairsStrip(), 1400);
        placeStrip(lead12Strip(), 1401);
        placeStrip(lead11Strip(), 1402);
        return true;
    }
};

class PlainSidePanel : public Panel {
public:
    PlainSidePanel() : Panel(testtemplates::kPanel, nullptr) { testtemplates::registerAll(); }
    int getDialogId() const override { return 165; }
};

} // namespace

// The request packs pair 4,5 into the LParam as (4 << 16) | 5. It reaches the model only for the
// selections marked true. sendMessage returns 0 before that happens, because the write waits its
// turn among the board requests.
TEST_F(UiTest, PairRequestsAreCarriedOutOnlyOverAReplaceableSelection) {
    FakePairModel model;
    PairSelectionModel::install(&model);
    StripScreen s;
    ASSERT_TRUE(s.create());
    struct Case {
        std::uint8_t p, q;
        bool carriedOut;
    };
    const Case cases[] = {
        {0, 0, true},    {1, 2, true},   {8, 1, true},   {3, 12, true}, {3, 11, true},
        {11, 12, false}, {12, 3, false}, {9, 10, false}, {0, 5, false}, {3, 0, false},
    };
    for (const Case& c : cases) {
        model.primary = c.p;
        model.secondary = c.q;
        model.writes.clear();
        EXPECT_EQ(plat::sendMessage(s.hwnd(), plat::WM_APP_PAIR_REQUEST, 0, (4 << 16) | 5), 0);
        // The pick goes along the line of board work.
        ASSERT_TRUE(guitest::pumpUntil([&] { return !s.boardRequests().busy(); }, 60000));
        EXPECT_EQ(model.writes.size(), c.carriedOut ? 1u : 0u) << int(c.p) << "," << int(c.q);
        if (c.carriedOut) {
            EXPECT_EQ(model.writes[0], (std::pair<int, int>{4, 5}));
        }
    }
    // setWiresPresent hands the wire mask to the model's available field, and the screen still
    // allows a change of screen afterwards.
    s.setWiresPresent(0x0F);
    EXPECT_EQ(model.available, 0x0Fu);
    EXPECT_TRUE(s.screenChangeAllowed());
    PairSelectionModel::install(nullptr);
}

// Showing the screen hides the input panel and puts the screen at 0,0, 658 by 560. It also
// attaches three observers each to the model's selection and map, plus one to the display mode;
// hiding detaches them again.
TEST_F(UiTest, ShowingATestScreenPlacesItRemovesTheInputPanelAndAttachesItsStrips) {
    FakePairModel model;
    PairSelectionModel::install(&model);
    StripScreen s;
    ASSERT_TRUE(s.create());
    plat::InputPanel::instance().show();
    s.show();
    EXPECT_FALSE(plat::InputPanel::instance().isShown());
    EXPECT_EQ(s.windowRect(), plat::Rect::fromXywh(0, 0, 658, 560));
    EXPECT_EQ(model.selection.observerCount(false), 3u);
    EXPECT_EQ(model.map.observerCount(false), 3u);
    EXPECT_EQ(displayModeValue().observerCount(true), 1u);
    // The display mode observer carries a newly set value into displayOption.
    displayModeValue().set(3, 1);
    EXPECT_EQ(s.displayOption(), 3);
    s.hide();
    EXPECT_FALSE(s.isVisible());
    EXPECT_EQ(model.selection.observerCount(false), 0u);
    EXPECT_EQ(displayModeValue().observerCount(true), 0u);
    displayModeValue().set(0, 0);
    PairSelectionModel::install(nullptr);
}

// Showing again after reset does not notify the current panel value a second time, and the value
// holds the panel's dialog id, 165.
TEST_F(UiTest, ShowingASidePanelTwiceNotifiesOnce) {
    currentPanelValue().set(0, 0);
    PlainSidePanel p;
    ASSERT_TRUE(p.create());
    Count c;
    currentPanelValue().attach(&c, kCurrentPanelEvent, 0);
    p.show();
    p.reset();
    p.show();
    p.reset();
    EXPECT_EQ(c.calls, 1);
    EXPECT_EQ(currentPanelValue().get(), 165);
    EXPECT_EQ(p.windowRect(), plat::Rect::fromXywh(660, 68, 140, 492));
    // Enter and Escape never close an embedded screen.
    p.windowProc(plat::WM_COMMAND, plat::makeWParam(plat::IDCANCEL, plat::BN_CLICKED), 0);
    EXPECT_FALSE(p.ended());
    currentPanelValue().detach(&c);
    // The shared value goes back to 0 so the next test starts from the same state.
    currentPanelValue().set(0, 0);
}
