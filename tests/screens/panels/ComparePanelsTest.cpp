// The compare panels: what each test allows (a table), the stages the sequence panel offers and picks,
// the values and screen commands their controls give, the hand-over between the two panels, and the
// question asked when the manual panel is left outside the live view.

#include "tests/platform/gui/GuiTestApp.h"

#include "core/model/ActiveTestKind.h"
#include "platform/gui/GuiMessages.h"
#include "platform/gui/ModalRunner.h"
#include "platform/gui/ScriptedModalRunner.h"
#include "platform/gui/Surface.h"
#include "resources/dialogs/panels/PanelTemplates.h"
#include "screens/panels/CompareRules.h"
#include "screens/panels/PanelCompare.h"
#include "screens/panels/PanelSequenceCompare.h"
#include "ui/AppFonts.h"
#include "ui/DlgMessage.h"
#include "ui/ShellSettings.h"

#include <vector>

using T = PanelTemplates;

namespace {

// Stands in for the main window. UI notifications posted with wParam 0 go through Observable,
// modal requests are run here so a ScriptedModalRunner can answer them, and screen commands and
// show requests are kept in `got` with their lParam, in the order they arrive. Every other message
// gets 0.
struct Recorder : plat::Window {
    std::vector<std::pair<std::uint32_t, plat::LParam>> got;
    plat::LResult windowProc(std::uint32_t message, plat::WParam w, plat::LParam l) override {
        if (message == plat::WM_APP_NOTIFY && w == 0) Observable::dispatchUiNotify(l);
        else if (message == plat::WM_APP_RUN_MODAL) return reinterpret_cast<plat::ModalRequest*>(l)->runModal();
        else if (message == plat::WM_APP_SCREEN_CMD || message == plat::WM_APP_SHOW) got.push_back({message, l});
        return 0;
    }
};

// The Recorder is made the main window, so the panels' commands and show requests end up in
// main.got. Every compare setting, the running flag and the current stage start at 0, so each test
// sees the same starting state.
class ComparePanels : public guitest::GuiTest {
protected:
    void SetUp() override {
        guitest::GuiTest::SetUp();
        AppFonts::create();
        ASSERT_TRUE(main.create(nullptr, plat::Rect::fromXywh(0, 0, 800, 600)));
        main.show(true);
        plat::setMainWindow(main.hwnd());
        ShellSettings& s = ShellSettings::instance();
        for (ObservableByte* v : {&s.compareMode, &s.compareDifference, &s.seqCompareMode, &s.seqCompareDifference,
                                  &s.seqCompareSource, &s.seqCompareStage})
            v->set(0, 0);
        s.testRunning.set(0, 0);
        s.currentStage.set(0, 0);
    }
    // Puts back the test kind and the compare mode the tests change. The main window is unset
    // before its window is destroyed.
    void TearDown() override {
        ActiveTestKind.set(0, 0);
        ShellSettings::instance().compareMode.set(0, 0);
        plat::setMainWindow(0);
        main.destroyWindow();
        guitest::GuiTest::TearDown();
    }
    // Sends the click as WM_COMMAND straight to the panel's procedure. It is handled at once and
    // does not depend on the button being enabled.
    void click(plat::Dialog& d, int id) { d.sendMessage(plat::WM_COMMAND, plat::makeWParam(id, plat::BN_CLICKED), 0); }
    Recorder main;
};

} // namespace

// Each Manual result is flattened to a vector, so a failing row prints all seven flags together
// with its kind and running state.
TEST(CompareRules, WhatEachTestAllows) {
    struct Case {
        int kind;
        bool running;
        CompareRules::Manual want;
    };
    const Case manual[] = {
        {6, false, {true, true, true, true, true, true, true}},
        {6, true, {false, false, false, true, true, true, true}},
        {5, false, {true, true, true, true, true, true, false}}, // FDR: "Difference" but no kind of difference
        {2, false, {true, true, true, true, true, true, false}},
        {7, false, {false, false, false, false, false, false, false}},
        {17, false, {false, false, false, false, false, false, false}},
    };
    for (const Case& c : manual) {
        const CompareRules::Manual got = CompareRules::manual(c.kind, c.running);
        EXPECT_EQ((std::vector<bool>{got.liveToRef, got.refToLive, got.swap, got.clearRef, got.clearLive, got.views,
                                     got.differences}),
                  (std::vector<bool>{c.want.liveToRef, c.want.refToLive, c.want.swap, c.want.clearRef,
                                     c.want.clearLive, c.want.views, c.want.differences}))
            << c.kind << " " << c.running;
    }
    // Flattens a Sequence result in a fixed order: live to ref, clear ref, views, difference,
    // differences, recall.
    const auto seq = [](int kind, bool running, bool job) {
        const CompareRules::Sequence e = CompareRules::sequence(kind, running, job);
        return std::vector<bool>{e.liveToRef, e.clearRef, e.views, e.difference, e.differences, e.recall};
    };
    EXPECT_EQ(seq(17, false, true), (std::vector<bool>{true, true, true, true, true, true}));
    EXPECT_EQ(seq(17, true, true), (std::vector<bool>{false, false, true, true, true, false}));
    EXPECT_EQ(seq(16, false, false), (std::vector<bool>{true, true, true, true, false, false}));
    EXPECT_EQ(seq(18, false, true), (std::vector<bool>{true, true, true, false, false, true}));
    EXPECT_EQ(seq(6, false, true), (std::vector<bool>{false, false, false, false, false, false}));

    // FDR offers three stages; stored 0 and current 1 are not among them: the last is taken.
    const auto fdr = CompareRules::stageItems(16);
    ASSERT_EQ(fdr.size(), 3u);
    EXPECT_EQ(fdr[2], (std::pair<int, std::string>{4, "End of line"}));
    EXPECT_EQ(CompareRules::chooseStage(fdr, 0, 1), 2);
    EXPECT_EQ(CompareRules::chooseStage(fdr, 0, 3), 1);
    EXPECT_EQ(CompareRules::chooseStage(fdr, 2, 3), 0);
    EXPECT_EQ(CompareRules::stageItems(12), (std::vector<std::pair<int, std::string>>{{3, "Open Circuit"}}));
    EXPECT_EQ(CompareRules::stageItems(17).size(), 5u);
    // Kind 3 offers no stages, so there is nothing to choose and the result is -1.
    EXPECT_EQ(CompareRules::chooseStage(CompareRules::stageItems(3), 0, 0), -1);
}

TEST_F(ComparePanels, ManualPanelSetsTheViewsAndAsksBeforeLeavingTheReference) {
    ActiveTestKind.set(5, 0); // FDR
    PanelCompare panel(&main);
    ASSERT_TRUE(panel.create());
    panel.show();
    panel.reset();
    EXPECT_TRUE(panel.item(T::kViewDifferenceId)->isEnabled());
    EXPECT_FALSE(panel.item(T::kAMinusBId)->isEnabled());
    // The panel follows the test kind as soon as it changes, without another reset(): A-B becomes
    // enabled for DMM.
    ActiveTestKind.set(6, 1); // DMM
    EXPECT_TRUE(panel.item(T::kAMinusBId)->isEnabled());

    ShellSettings& s = ShellSettings::instance();
    // "B-A" sets the difference kind to 1 and switches to the difference view, mode 2.
    click(panel, T::kBMinusAId);
    EXPECT_EQ(s.compareDifference.get(), 1);
    EXPECT_EQ(s.compareMode.get(), 2);
    for (int id : {T::kLiveToRefId, T::kRefToLiveId, T::kSwapId, T::kClearRefId, T::kRecallToRefId, T::kClearLiveId})
        click(panel, id);
    std::vector<plat::LParam> codes;
    for (const auto& m : main.got) codes.push_back(m.second);
    // The six buttons give codes 5, 6, 7, 8, 9 and 0 in the order they were clicked. Recall still
    // sends 9 here even though its button is disabled, because click() bypasses the enabled state.
    EXPECT_EQ(codes, (std::vector<plat::LParam>{5, 6, 7, 8, 9, 0}));
    EXPECT_FALSE(panel.recallButton().isEnabled()) << "no job";
    guitest::pumpFor(30);
    EXPECT_TRUE(plat::Surface::savePng(guitest::outPath("compare_panel.png")));

    // Left in the difference view: asked; No goes back to the live view.
    click(panel, T::kViewRefId);
    // The runner answers the question the panel asks while it hides. IDCANCEL acts as No, and
    // compare mode goes back to 0, the live view.
    plat::ScriptedModalRunner runner;
    std::string asked;
    runner.push([&](plat::Dialog& d) {
        asked = d.itemText(DlgMessage::kTextId);
        return plat::IDCANCEL;
    });
    panel.hide();
    EXPECT_EQ(asked, PanelCompare::kLeaveQuestion);
    EXPECT_EQ(s.compareMode.get(), 0);

    // A sequence screen moves the operator to the sequence panel.
    panel.show();
    main.got.clear();
    ActiveTestKind.set(17, 1);
    // The show request is posted, so the loop is pumped until it arrives instead of being checked
    // right after set().
    guitest::pumpUntil([&] { return !main.got.empty(); });
    ASSERT_FALSE(main.got.empty());
    EXPECT_EQ(main.got.front(), (std::pair<std::uint32_t, plat::LParam>{plat::WM_APP_SHOW, 233}));
    panel.hide();
}

TEST_F(ComparePanels, SequencePanelOffersTheTestsStagesAndTheSourceOfB) {
    ShellSettings& s = ShellSettings::instance();
    // Current stage 1 and stored mode 2 are set before the panel is made, so reset() reads them.
    s.currentStage.set(1, 0);
    s.seqCompareMode.set(2, 0);
    ActiveTestKind.set(16, 0); // FDR
    PanelSequenceCompare panel(&main);
    ASSERT_TRUE(panel.create());
    panel.show();
    panel.reset();
    // Kind 16 offers three stages and offers neither the stored 0 nor the current 1. The last one,
    // "End of line", is chosen and its value 4 is written back to seqCompareStage.
    EXPECT_EQ(panel.stageCombo().getCount(), 3);
    EXPECT_EQ(panel.stageCombo().getItemText(panel.stageCombo().getCurSel()), "End of line");
    EXPECT_EQ(s.seqCompareStage.get(), 4);
    EXPECT_FALSE(panel.item(T::kAMinusBId)->isEnabled());
    EXPECT_TRUE(panel.item(T::kViewDifferenceId)->isEnabled());

    // The source of B only changes the label of the B view button and the stored source, 1 for
    // live.
    click(panel, T::kLiveSequenceId);
    EXPECT_EQ(s.seqCompareSource.get(), 1);
    EXPECT_EQ(panel.itemText(T::kViewRefId), "B (Live)");
    click(panel, T::kRefSequenceId);
    EXPECT_EQ(panel.itemText(T::kViewRefId), "B (Ref)");
    guitest::pumpFor(30);
    EXPECT_TRUE(plat::Surface::savePng(guitest::outPath("sequence_compare_panel.png")));

    // Classify: no difference view; the one stored falls back to A.
    ActiveTestKind.set(18, 1);
    EXPECT_EQ(s.seqCompareMode.get(), 0);
    EXPECT_FALSE(panel.item(T::kViewDifferenceId)->isEnabled());
    EXPECT_EQ(panel.stageCombo().getCount(), 1);
    EXPECT_EQ(s.seqCompareStage.get(), 2);

    // Live to ref, recall and clear ref give codes 5, 9 and 8, the same codes the manual panel
    // sends for these buttons.
    main.got.clear();
    for (int id : {T::kLiveToRefId, T::kRecallToRefId, T::kClearRefId})
        click(panel, id);
    ASSERT_EQ(main.got.size(), 3u);
    EXPECT_EQ(main.got[0].second, 5);
    EXPECT_EQ(main.got[1].second, 9);
    EXPECT_EQ(main.got[2].second, 8);

    // A manual screen moves the operator to the manual panel.
    main.got.clear();
    // A manual test kind makes the sequence panel ask the main window to show another panel, as
    // the manual panel did the other way round.
    ActiveTestKind.set(6, 1);
    guitest::pumpUntil([&] { return !main.got.empty(); });
    ASSERT_FALSE(main.got.empty());
    EXPECT_EQ(main.got.front(), (std::pair<std::uint32_t, plat::LParam>{plat::WM_APP_SHOW, 232}));
    panel.hide();
}
