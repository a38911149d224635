/*
 * Builds the single Line Tracer dialog template and registers it. One item table holds the title,
 * the status line, Start/Stop, and a pair strip at the left edge. Beside the strip come the power
 * bar with its caption, the Max and Min labels, the read-out and the Tone check box. At the right,
 * a picture stands over three fixed notes, with a hint line at the foot of the pane.
 */
#include "resources/dialogs/manual/TracerTemplates.h"

#include "platform/gui/DialogTemplate.h"
#include "platform/gui/GuiMessages.h"
#include "resources/dialogs/base/BaseTemplates.h"
#include "resources/dialogs/base/DialogUnits.h"
#include "resources/dialogs/manual/ManualTemplates.h"

using plat::DialogItem;
using plat::DialogTemplate;
using plat::ItemKind;

namespace tracer_layout {

// The layout is drawn in pixels of the 658 x 560 main pane and kept in dialog units.
using dialog_units::X;
using dialog_units::Y;

// Tone is an auto check box, so a click toggles its state without the dialog setting it.
constexpr std::uint32_t kCheck = plat::kItemVisible | plat::WS_TABSTOP | plat::BS_AUTOCHECKBOX;

// The bar runs from Y 96 to 456, with the read-out at 462; the Tone row is at 492 (96 + 360 + 36),
// with its box at X 134 beside the label that starts at 70.
constexpr int kBarLeft = 90, kBarTop = 96, kBarWidth = 60, kBarHeight = 360;
// The notes column spans X 300 to 650, the same right edge as the Start button; the three notes
// are each 60 high, at Y 250, 320 and 390, which leaves 10 between them.
constexpr int kNotesLeft = 300, kNotesWidth = 350;

// The pair strip starts at Y 54 and is 28 × 18 + 2 = 506 high, so it ends at the pane's 560 foot.
// The power bar has WS_TABSTOP, so Tab can reach it.
constexpr DialogItem kItems[] = {
    {BaseTemplates::kTitleId, ItemKind::Static, "Line Tracer", X(44), Y(2), X(400), Y(22),
     plat::kItemCentredText},
    {ManualTemplates::kStatusId, ItemKind::Static, "", X(44), Y(24), X(400), Y(16), plat::kItemCentredText},
    {ManualTemplates::kStartStopId, ItemKind::Button, "Start", X(500), Y(4), X(150), Y(40),
     plat::kItemPushButton},
    {ManualTemplates::kPairsStripId, ItemKind::Custom, "", X(4), Y(54), X(36), Y(28 * 18 + 2),
     plat::kItemVisible},
    {TracerTemplates::kPowerLabelId, ItemKind::Static, "Power", X(kBarLeft - 20), Y(58), X(kBarWidth + 40),
     Y(22), plat::kItemCentredText},
    {TracerTemplates::kMaxLabelId, ItemKind::Static, "Max", X(kBarLeft + kBarWidth + 6), Y(kBarTop), X(50),
     Y(18), plat::kItemLeftText},
    {TracerTemplates::kMinLabelId, ItemKind::Static, "Min", X(kBarLeft + kBarWidth + 6),
     Y(kBarTop + kBarHeight - 18), X(50), Y(18), plat::kItemLeftText},
    {TracerTemplates::kPowerBarId, ItemKind::Custom, "", X(kBarLeft), Y(kBarTop), X(kBarWidth), Y(kBarHeight),
     plat::kItemVisible | plat::WS_TABSTOP},
    {TracerTemplates::kPowerTextId, ItemKind::Static, "", X(kBarLeft - 30), Y(kBarTop + kBarHeight + 6),
     X(kBarWidth + 60), Y(18), plat::kItemCentredText},
    {TracerTemplates::kToneLabelId, ItemKind::Static, "Tone", X(kBarLeft - 20), Y(kBarTop + kBarHeight + 36),
     X(60), Y(22), plat::kItemLeftText},
    {TracerTemplates::kToneId, ItemKind::Button, "", X(kBarLeft + 44), Y(kBarTop + kBarHeight + 36), X(24),
     Y(22), kCheck},
    {TracerTemplates::kPictureId, ItemKind::Static, "#309", X(kNotesLeft + 55), Y(56), X(240), Y(180),
     plat::kItemVisible | plat::SS_BITMAP},
    {TracerTemplates::kNote1Id, ItemKind::Static,
     "The line tracer needs the VORNE tracing accessory that older units contain.", X(kNotesLeft), Y(250),
     X(kNotesWidth), Y(60), plat::kItemLeftText},
    {TracerTemplates::kNote2Id, ItemKind::Static,
     "That accessory has been replaced by the external VORNE line tracer transmitter and receiver.",
     X(kNotesLeft), Y(320), X(kNotesWidth), Y(60), plat::kItemLeftText},
    {TracerTemplates::kNote3Id, ItemKind::Static,
     "The function remains for the older units with the accessory.", X(kNotesLeft), Y(390), X(kNotesWidth),
     Y(60), plat::kItemLeftText},
    {TracerTemplates::kHintId, ItemKind::Static, "", X(44), Y(530), X(600), Y(18), plat::kItemCentredText},
};

constexpr DialogTemplate kTemplates[] = {
    {TracerTemplates::kManualTracer, 0, 0, X(658), Y(560), plat::WS_CHILD, kItems},
};

} // namespace tracer_layout

// Adds the one-entry template array.
void TracerTemplates::registerAll() {
    plat::DialogTemplates::add(tracer_layout::kTemplates);
}
