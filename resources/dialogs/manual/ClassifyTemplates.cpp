/*
 * Lays out the pair classification screen once and registers it under two template ids, the manual
 * and the sequence screen, so both get the same items in the same places. Five headings sit over
 * the pair list in equal columns. The options column stands to the list's right and holds two
 * checkboxes, one radio group and a hint. registerAll() passes both templates to the platform
 * table in one call.
 */
#include "resources/dialogs/manual/ClassifyTemplates.h"

#include "platform/gui/DialogTemplate.h"
#include "platform/gui/GuiMessages.h"
#include "resources/dialogs/base/BaseTemplates.h"
#include "resources/dialogs/base/DialogUnits.h"
#include "resources/dialogs/manual/ManualTemplates.h"

using plat::DialogItem;
using plat::DialogTemplate;
using plat::ItemKind;

namespace classify_layout {

// The layout is drawn in pixels of the 658 x 560 main pane and kept in dialog units.
using dialog_units::X;
using dialog_units::Y;

constexpr std::uint32_t kList = plat::kItemVisible | plat::LVS_REPORT;
constexpr std::uint32_t kCheck = plat::kItemVisible | plat::WS_TABSTOP | plat::BS_AUTOCHECKBOX;
constexpr std::uint32_t kRadio = plat::kItemVisible | plat::BS_AUTORADIOBUTTON;
// Balanced pairs carries WS_GROUP, so it and All pairs form one radio group with a single tab
// stop.
constexpr std::uint32_t kFirstRadio = kRadio | plat::WS_GROUP | plat::WS_TABSTOP;

// The list starts right of the pair strip; the five headings share its width until the screen
// stretches "Balanced" over all of it.
constexpr int kListLeft = 42, kListTop = 53, kListWidth = 440, kRows = 28 * 18 + 2;
// 440 / 5 gives 88, so the headings start at 42, 130, 218, 306 and 394, and the last ends at 482,
// the list's right edge. kRows is 28 * 18 + 2 = 506, which takes the list from 53 to 559.
constexpr int kColumn = kListWidth / 5;
// 42 + 440 + 12 = 494. The 160-wide options end at 654, and the radios, indented by 16 with width
// 144, end on the same edge.
constexpr int kOptionsLeft = kListLeft + kListWidth + 12;

// One layout serves both screens (the sequence screen's base items carry the same ids).
constexpr DialogItem kItems[] = {
    {BaseTemplates::kTitleId, ItemKind::Static, "Pair Classification", X(44), Y(0), X(400), Y(20),
     plat::kItemCentredText},
    {ManualTemplates::kStatusId, ItemKind::Static, "", X(44), Y(19), X(400), Y(18), plat::kItemCentredText},
    {ManualTemplates::kStartStopId, ItemKind::Button, "Start", X(500), Y(4), X(150), Y(40),
     plat::kItemPushButton},
    {ClassifyTemplates::kPoweredHeadingId, ItemKind::Static, "Powered", X(kListLeft), Y(38), X(kColumn),
     Y(15), plat::kItemCentredText},
    {ClassifyTemplates::kActiveHeadingId, ItemKind::Static, "Active", X(kListLeft + kColumn), Y(37),
     X(kColumn), Y(16), plat::kItemCentredText},
    {ClassifyTemplates::kBiasHeadingId, ItemKind::Static, "Bias", X(kListLeft + 2 * kColumn), Y(37),
     X(kColumn), Y(16), plat::kItemCentredText},
    {ClassifyTemplates::kOpenHeadingId, ItemKind::Static, "Open", X(kListLeft + 3 * kColumn), Y(37),
     X(kColumn), Y(16), plat::kItemCentredText},
    {ClassifyTemplates::kBalancedHeadingId, ItemKind::Static, "Balanced", X(kListLeft + 4 * kColumn), Y(38),
     X(kColumn), Y(15), plat::kItemCentredText},
    {ManualTemplates::kPairsStripId, ItemKind::Custom, "", X(4), Y(kListTop), X(36), Y(kRows),
     plat::kItemVisible},
    {ClassifyTemplates::kListId, ItemKind::ListView, "", X(kListLeft), Y(kListTop), X(kListWidth), Y(kRows),
     kList},
    {ClassifyTemplates::kLineBalanceId, ItemKind::Button, "Test for line balance", X(kOptionsLeft),
     Y(kListTop), X(160), Y(24), kCheck},
    {ClassifyTemplates::kClassifyPairsId, ItemKind::Button, "Classify pairs", X(kOptionsLeft),
     Y(kListTop + 30), X(160), Y(24), kCheck},
    {ClassifyTemplates::kBalancedPairsId, ItemKind::Button, "Balanced pairs", X(kOptionsLeft + 16),
     Y(kListTop + 60), X(144), Y(24), kFirstRadio},
    {ClassifyTemplates::kAllPairsId, ItemKind::Button, "All pairs", X(kOptionsLeft + 16), Y(kListTop + 88),
     X(144), Y(24), kRadio},
    // The hint stands beside the list, under the options.
    {ClassifyTemplates::kHintId, ItemKind::Static, "", X(kOptionsLeft), Y(kListTop + 130), X(160), Y(60),
     plat::kItemLeftText},
};

// Both entries point at the same kItems array, so changing an item moves it on the manual and the
// sequence screen alike.
constexpr DialogTemplate kTemplates[] = {
    {ClassifyTemplates::kManualClassify, 0, 0, X(658), Y(560), plat::WS_CHILD, kItems},
    {ClassifyTemplates::kSeqClassify, 0, 0, X(658), Y(560), plat::WS_CHILD, kItems},
};

} // namespace classify_layout

void ClassifyTemplates::registerAll() {
    plat::DialogTemplates::add(classify_layout::kTemplates);
}
