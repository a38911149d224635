/*
 * Lays out the manual DMM screen as one 658 by 560 child-window template for the platform table.
 * The left half holds two views in the same area: the pair list with four value headings, and the
 * shield and earth lists, each with its own heading row and choice box. The right column keeps the
 * reading, the Tests, Range and Dwell boxes, the view toggle and a two-column current list. A
 * notice with its OK button covers the whole pane, and registerAll() adds the one-entry template
 * array in a single call.
 */
#include "resources/dialogs/manual/ManualTemplates.h"

#include "platform/gui/DialogTemplate.h"
#include "platform/gui/GuiMessages.h"
#include "resources/dialogs/base/BaseTemplates.h"
#include "resources/dialogs/base/DialogUnits.h"

using plat::DialogItem;
using plat::DialogTemplate;
using plat::ItemKind;

namespace manual_layout {

// The layout is drawn in pixels of the 658 x 560 main pane and kept in dialog units.
using dialog_units::X;
using dialog_units::Y;

// The combo style adds only WS_TABSTOP to visibility, and the list views use report style, the
// multi-column form.
constexpr std::uint32_t kCombo = plat::kItemVisible | plat::WS_TABSTOP;
constexpr std::uint32_t kList = plat::kItemVisible | plat::LVS_REPORT;

// The list runs from 42 to 374, and the right column runs from 384, 10 pixels past it, to 652. The
// shield and earth choice boxes, at 214 with width 160, also end at 374, flush with the list.
constexpr int kListLeft = 42, kListWidth = 332, kRight = 384, kRightWidth = 268;
// 332 / 4 gives 83, putting the headings at 42, 125, 208 and 291. The shield headings reuse these
// columns lower down, at 70, ending at 83 just above the shield list at 86.
constexpr int kColumn = kListWidth / 4;

// Items with the trailing true are the shield and earth view and the notice. The shield list (86
// to 231) and the earth list (292 to 437) lie inside the rows of the pair list (53 to 558). The
// right-column boxes step by 32 pixels (114, 146, 178), with each label 4 below the top of its
// box. The IDC and IAC headings, each 120 wide at 412 and 532, split the 240-wide current list in
// halves, with the 18-wide wire strip at 392 to its left.
constexpr DialogItem kDmmItems[] = {
    {BaseTemplates::kTitleId, ItemKind::Static, "DMM", X(44), Y(2), X(330), Y(22), plat::kItemCentredText},
    {ManualTemplates::kStatusId, ItemKind::Static, "Manual", X(44), Y(24), X(330), Y(16),
     plat::kItemCentredText},
    {ManualTemplates::kStartStopId, ItemKind::Button, "Start", X(500), Y(4), X(150), Y(40),
     plat::kItemPushButton},
    // Pairs view.
    {ManualTemplates::kDmmPairVdcHeadingId, ItemKind::Static, "VDC (V)", X(kListLeft), Y(40), X(kColumn),
     Y(13), plat::kItemCentredText},
    {ManualTemplates::kDmmPairVacHeadingId, ItemKind::Static, "VAC (V)", X(kListLeft + kColumn), Y(40),
     X(kColumn), Y(13), plat::kItemCentredText},
    {ManualTemplates::kDmmPairResHeadingId, ItemKind::Static, "R", X(kListLeft + 2 * kColumn), Y(40),
     X(kColumn), Y(13), plat::kItemCentredText},
    {ManualTemplates::kDmmPairCapHeadingId, ItemKind::Static, "C (F)", X(kListLeft + 3 * kColumn), Y(40),
     X(kColumn), Y(13), plat::kItemCentredText},
    {ManualTemplates::kPairsStripId, ItemKind::Custom, "", X(4), Y(53), X(36), Y(505), plat::kItemVisible},
    {ManualTemplates::kDmmPairListId, ItemKind::ListView, "", X(kListLeft), Y(53), X(kListWidth), Y(505),
     kList},
    // Shield and earth view.
    {ManualTemplates::kDmmShieldTitleId, ItemKind::Static, "CAT5/6 SHIELD", X(kListLeft), Y(44), X(150),
     Y(16), plat::kItemLeftText, true},
    {ManualTemplates::kDmmShieldChoiceId, ItemKind::ComboBox, "", X(214), Y(40), X(160), Y(24), kCombo, true},
    {ManualTemplates::kDmmShieldLabelId, ItemKind::Static, "SH", X(4), Y(70), X(36), Y(14),
     plat::kItemCentredText, true},
    {ManualTemplates::kDmmShieldVdcHeadingId, ItemKind::Static, "VDC (V)", X(kListLeft), Y(70), X(kColumn),
     Y(13), plat::kItemCentredText, true},
    {ManualTemplates::kDmmShieldVacHeadingId, ItemKind::Static, "VAC (V)", X(kListLeft + kColumn), Y(70),
     X(kColumn), Y(13), plat::kItemCentredText, true},
    {ManualTemplates::kDmmShieldResHeadingId, ItemKind::Static, "R", X(kListLeft + 2 * kColumn), Y(70),
     X(kColumn), Y(13), plat::kItemCentredText, true},
    {ManualTemplates::kDmmShieldCapHeadingId, ItemKind::Static, "C (F)", X(kListLeft + 3 * kColumn), Y(70),
     X(kColumn), Y(13), plat::kItemCentredText, true},
    {ManualTemplates::kLead12StripId, ItemKind::Custom, "", X(4), Y(86), X(36), Y(145), plat::kItemVisible,
     true},
    {ManualTemplates::kDmmShieldListId, ItemKind::ListView, "", X(kListLeft), Y(86), X(kListWidth), Y(145),
     kList, true},
    {ManualTemplates::kDmmEarthTitleId, ItemKind::Static, "EARTH GROUND", X(kListLeft), Y(250), X(150), Y(16),
     plat::kItemLeftText, true},
    {ManualTemplates::kDmmEarthChoiceId, ItemKind::ComboBox, "", X(214), Y(246), X(160), Y(24), kCombo, true},
    {ManualTemplates::kDmmEarthLabelId, ItemKind::Static, "EG", X(4), Y(276), X(36), Y(14),
     plat::kItemCentredText, true},
    {ManualTemplates::kLead11StripId, ItemKind::Custom, "", X(4), Y(292), X(36), Y(145), plat::kItemVisible,
     true},
    {ManualTemplates::kDmmEarthListId, ItemKind::ListView, "", X(kListLeft), Y(292), X(kListWidth), Y(145),
     kList, true},
    // The reading, the choices and the currents.
    {ManualTemplates::kDmmReadingId, ItemKind::Custom, "", X(kRight), Y(52), X(kRightWidth), Y(52),
     plat::kItemVisible},
    {ManualTemplates::kDmmTestsLabelId, ItemKind::Static, "Tests", X(kRight), Y(118), X(60), Y(16),
     plat::kItemLeftText},
    {ManualTemplates::kDmmTestsId, ItemKind::ComboBox, "", X(kRight + 62), Y(114), X(kRightWidth - 62), Y(24),
     kCombo},
    {ManualTemplates::kDmmRangeLabelId, ItemKind::Static, "Range", X(kRight), Y(150), X(60), Y(16),
     plat::kItemLeftText},
    {ManualTemplates::kDmmRangeId, ItemKind::ComboBox, "", X(kRight + 62), Y(146), X(kRightWidth - 62), Y(24),
     kCombo},
    {ManualTemplates::kDmmDwellLabelId, ItemKind::Static, "Dwell", X(kRight), Y(182), X(60), Y(16),
     plat::kItemLeftText},
    {ManualTemplates::kDmmDwellId, ItemKind::ComboBox, "", X(kRight + 62), Y(178), X(kRightWidth - 62), Y(24),
     kCombo},
    {ManualTemplates::kDmmViewToggleId, ItemKind::Button, "SE", X(kRight), Y(212), X(60), Y(30),
     plat::kItemPushButton},
    {ManualTemplates::kDmmIdcHeadingId, ItemKind::Static, "IDC (A)", X(kRight + 28), Y(254), X(120), Y(13),
     plat::kItemCentredText},
    {ManualTemplates::kDmmIacHeadingId, ItemKind::Static, "IAC (A)", X(kRight + 148), Y(254), X(120), Y(13),
     plat::kItemCentredText},
    {ManualTemplates::kDmmWireStripId, ItemKind::Custom, "", X(kRight + 8), Y(268), X(18), Y(145),
     plat::kItemVisible},
    {ManualTemplates::kDmmCurrentListId, ItemKind::ListView, "", X(kRight + 28), Y(268), X(240), Y(145),
     kList},
    {ManualTemplates::kDmmMessage1Id, ItemKind::Static, "", X(kRight), Y(430), X(kRightWidth), Y(18),
     plat::kItemCentredText},
    {ManualTemplates::kDmmMessage2Id, ItemKind::Static, "", X(kRight), Y(450), X(kRightWidth), Y(18),
     plat::kItemCentredText},
    // The hardware notice over everything, and its button.
    {ManualTemplates::kDmmNoticeId, ItemKind::Static, "", 0, 0, X(658), Y(560), plat::kItemCentredText, true},
    {ManualTemplates::kDmmNoticeOkId, ItemKind::Button, "OK", X(408), Y(420), X(200), Y(40),
     plat::kItemPushButton, true},
};

// The template sits at 0, 0 and fills the pane, made with WS_CHILD.
constexpr DialogTemplate kTemplates[] = {
    {ManualTemplates::kManualDmm, 0, 0, X(658), Y(560), plat::WS_CHILD, kDmmItems},
};

} // namespace manual_layout

// Passes the whole kTemplates array, so an entry added there is registered by this same call.
void ManualTemplates::registerAll() {
    plat::DialogTemplates::add(manual_layout::kTemplates);
}
