/*
 * Builds the two NLJD dialog templates, manual and sequence, as constant item tables and registers
 * them. A macro lays down the items both screens share, taking the status text and the Start/Stop
 * button's position; the manual table then adds the Tests choice and the Show Peaks check box. The
 * vertical layout numbers are chained from the bars' top and height, so moving or resizing the
 * bars also moves the read-outs, the options row and the hint lines.
 */
#include "resources/dialogs/manual/NljdTemplates.h"

#include "platform/gui/DialogTemplate.h"
#include "platform/gui/GuiMessages.h"
#include "resources/dialogs/base/BaseTemplates.h"
#include "resources/dialogs/base/DialogUnits.h"
#include "resources/dialogs/manual/ManualTemplates.h"

using plat::DialogItem;
using plat::DialogTemplate;
using plat::ItemKind;

namespace nljd_layout {

// The layout is drawn in pixels of the 658 x 560 main pane and kept in dialog units.
using dialog_units::X;
using dialog_units::Y;

using T = NljdTemplates;
using M = ManualTemplates;

// Combo boxes are visible and reachable with Tab; the list view uses report style, the columned
// view that the headings above it are laid out for.
constexpr std::uint32_t kCombo = plat::kItemVisible | plat::WS_TABSTOP;
constexpr std::uint32_t kList = plat::kItemVisible | plat::LVS_REPORT;
// Show Peaks is an auto check box, so a click toggles its state without the dialog setting it; its
// caption is a separate static item to its right.
constexpr std::uint32_t kCheck = plat::kItemVisible | plat::WS_TABSTOP | plat::BS_AUTOCHECKBOX;

// Three bars side by side with their captions above and read-outs below, the scale between the power
// bar and the harmonics; the pair list with its headings and strip at the right.
constexpr int kBarTop = 80, kBarHeight = 300, kBarWidth = 60;
// The power caption and read-out are 20 wider on each side of the power bar, so at X 40 they span
// 20 to 120.
constexpr int kPowerLeft = 40, kSecondLeft = 200, kThirdLeft = 300;
// The list runs from X 470 to 610 and its strip from 614 to 650; 18 rows of 28 make 504, so the
// rows end at Y 552, inside the 560 pane.
constexpr int kListLeft = 470, kListWidth = 140, kRowsTop = 48, kRowsHeight = 28 * 18;
// Read-outs sit 6 below the bars (80 + 300 + 6 = 386), the options row 34 lower at 420, and the
// hints at 464.
constexpr int kReadTop = kBarTop + kBarHeight + 6;
constexpr int kOptionsTop = kReadTop + 34;
// The caution, and under it how to raise the power while it is 0.
constexpr int kHintTop = kOptionsTop + 44;

// Expands to a comma-separated run of item initializers, so it must stand inside an item array's
// braces. The Max and Min labels sit 8 to the right of the power bar, with Min's foot level with
// the bar's foot (80 + 300 − 18 = 362), and the 2nd and 3rd headings each take half of the list's
// 140 width.
#define VORNE_NLJD_COMMON(status, startX, startY)                                                              \
    {BaseTemplates::kTitleId, ItemKind::Static, "NLJD", X(44), Y(2), X(330), Y(22), plat::kItemCentredText},     \
        {M::kStatusId, ItemKind::Static, status, X(10), Y(24), X(440), Y(16), plat::kItemCentredText},          \
        {M::kStartStopId, ItemKind::Button, "Start", X(startX), Y(startY), X(136), Y(40), plat::kItemPushButton}, \
        {T::kPowerCaptionId, ItemKind::Static, "Power", X(kPowerLeft - 20), Y(kBarTop - 26), X(kBarWidth + 40), \
         Y(22), plat::kItemCentredText},                                                                        \
        {T::kSecondCaptionId, ItemKind::Static, "2nd", X(kSecondLeft), Y(kBarTop - 26), X(kBarWidth), Y(22),    \
         plat::kItemCentredText},                                                                               \
        {T::kThirdCaptionId, ItemKind::Static, "3rd", X(kThirdLeft), Y(kBarTop - 26), X(kBarWidth), Y(22),      \
         plat::kItemCentredText},                                                                               \
        {T::kPowerBarId, ItemKind::Custom, "", X(kPowerLeft), Y(kBarTop), X(kBarWidth), Y(kBarHeight),          \
         plat::kItemVisible},                                                                                   \
        {T::kSecondBarId, ItemKind::Custom, "", X(kSecondLeft), Y(kBarTop), X(kBarWidth), Y(kBarHeight),        \
         plat::kItemVisible},                                                                                   \
        {T::kThirdBarId, ItemKind::Custom, "", X(kThirdLeft), Y(kBarTop), X(kBarWidth), Y(kBarHeight),          \
         plat::kItemVisible},                                                                                   \
        {T::kMaxId, ItemKind::Static, "Max", X(kPowerLeft + kBarWidth + 8), Y(kBarTop), X(60), Y(18),           \
         plat::kItemLeftText},                                                                                  \
        {T::kMinId, ItemKind::Static, "Min", X(kPowerLeft + kBarWidth + 8), Y(kBarTop + kBarHeight - 18), X(60), \
         Y(18), plat::kItemLeftText},                                                                           \
        {T::kPowerTextId, ItemKind::Static, "", X(kPowerLeft - 20), Y(kReadTop), X(kBarWidth + 40), Y(18),     \
         plat::kItemCentredText},                                                                               \
        {T::kSecondTextId, ItemKind::Static, "", X(kSecondLeft - 10), Y(kReadTop), X(kBarWidth + 20), Y(18),   \
         plat::kItemCentredText},                                                                               \
        {T::kThirdTextId, ItemKind::Static, "", X(kThirdLeft - 10), Y(kReadTop), X(kBarWidth + 20), Y(18),     \
         plat::kItemCentredText},                                                                               \
        {T::kLevelsHeadingId, ItemKind::Static, "Levels", X(kListLeft), Y(28), X(kListWidth), Y(18),            \
         plat::kItemCentredText},                                                                               \
        {T::kSecondHeadingId, ItemKind::Static, "2nd", X(kListLeft), Y(28), X(kListWidth / 2), Y(18),           \
         plat::kItemCentredText},                                                                               \
        {T::kThirdHeadingId, ItemKind::Static, "3rd", X(kListLeft + kListWidth / 2), Y(28), X(kListWidth / 2),  \
         Y(18), plat::kItemCentredText},                                                                        \
        {T::kPairListId, ItemKind::ListView, "", X(kListLeft), Y(kRowsTop), X(kListWidth), Y(kRowsHeight),      \
         kList},                                                                                                \
        {M::kPairsStripId, ItemKind::Custom, "", X(kListLeft + kListWidth + 4), Y(kRowsTop), X(36),             \
         Y(kRowsHeight), plat::kItemVisible},                                                                   \
        {T::kHintId, ItemKind::Static, "", X(10), Y(kHintTop), X(450), Y(20), plat::kItemCentredText},          \
        {T::kPowerHintId, ItemKind::Static, "", X(10), Y(kHintTop + 22), X(450), Y(20), plat::kItemCentredText}

// On the manual screen, Start stands in the title row from X 320 to 456, and the options row holds
// the Tests combo from X 90 to 310 and then the check box.
constexpr DialogItem kManualItems[] = {
    VORNE_NLJD_COMMON("Manual", 320, 2),
    {T::kTestsLabelId, ItemKind::Static, "Tests", X(20), Y(kOptionsTop + 4), X(70), Y(24), plat::kItemLeftText},
    {T::kTestsId, ItemKind::ComboBox, "", X(90), Y(kOptionsTop), X(220), Y(30), kCombo},
    {T::kShowPeaksId, ItemKind::Button, "", X(330), Y(kOptionsTop + 6), X(20), Y(20), kCheck},
    {T::kShowPeaksLabelId, ItemKind::Static, "Show Peaks", X(352), Y(kOptionsTop + 4), X(110), Y(24),
     plat::kItemLeftText},
};

// In the options row at Y 420, Start stands from X 160 to 296.
constexpr DialogItem kSeqItems[] = {
    // The sequence status line is long: Start stands under the bars.
    VORNE_NLJD_COMMON("Sequence", 160, kOptionsTop),
};

#undef VORNE_NLJD_COMMON

// Each entry ties a screen id to its item table as a 658 by 560 child window with no offset.
constexpr DialogTemplate kTemplates[] = {
    {T::kManualNljd, 0, 0, X(658), Y(560), plat::WS_CHILD, kManualItems},
    {T::kSeqNljd, 0, 0, X(658), Y(560), plat::WS_CHILD, kSeqItems},
};

} // namespace nljd_layout

// Adds both NLJD templates in one call.
void NljdTemplates::registerAll() {
    plat::DialogTemplates::add(nljd_layout::kTemplates);
}
