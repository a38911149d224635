/*
 * Lays out the manual FDR screen as one 658 by 560 child-window template. It holds a 516-wide plot
 * with zoom buttons and a hint under it, a band of unit, velocity, gain and distance controls
 * below that, and the pair list with its strip to the right of the plot. registerAll() hands the
 * one-entry array to the platform template table.
 */
#include "resources/dialogs/manual/FdrTemplates.h"

#include "platform/gui/DialogTemplate.h"
#include "platform/gui/GuiMessages.h"
#include "resources/dialogs/base/BaseTemplates.h"
#include "resources/dialogs/base/DialogUnits.h"

using plat::DialogItem;
using plat::DialogTemplate;
using plat::ItemKind;

namespace fdr_layout {

// The layout is drawn in pixels of the 658 x 560 main pane and kept in dialog units.
using dialog_units::X;
using dialog_units::Y;

constexpr std::uint32_t kRadio = plat::kItemVisible | plat::BS_AUTORADIOBUTTON;
constexpr std::uint32_t kFirstRadio = kRadio | plat::WS_GROUP | plat::WS_TABSTOP;
constexpr std::uint32_t kCombo = plat::kItemVisible | plat::WS_TABSTOP;
constexpr std::uint32_t kList = plat::kItemVisible | plat::LVS_REPORT;
// BS_OWNERDRAW leaves the drawing of the zoom buttons' faces to their owner.
constexpr std::uint32_t kOwnerDraw = plat::kItemVisible | plat::BS_OWNERDRAW;

// The plot is 516 pixels wide; the pair list starts 5 pixels to its right, the pair strip beside it.
constexpr int kPlotLeft = 4, kPlotTop = 48, kPlotWidth = 516, kPlotHeight = 300;
// The list starts at 4 + 516 + 5 = 525. The rows span 28 * 18 = 504 pixels, from 48 to 552, and
// the strip sits at 525 + 64 = 589, 4 pixels past the right edge of the 60-wide list.
constexpr int kListLeft = kPlotLeft + kPlotWidth + 5, kRowsTop = 48, kRowsHeight = 28 * 18;
// The hint ends at 405 (390 + 15), so the band starts on the next pixel. The gain slider begins 24
// into the band, is 128 tall, and so reaches 558.
constexpr int kBand = 406; // the choices under the plot

// English and Metric form one radio group and Short and Long another, because each pair opens with
// kFirstRadio and its WS_GROUP. The zoom buttons end at 258 and start at 266, each 4 pixels from
// the plot's centre at 4 + 516 / 2 = 262.
constexpr DialogItem kFdrItems[] = {
    {BaseTemplates::kTitleId, ItemKind::Static, "FDR", X(44), Y(2), X(330), Y(22), plat::kItemCentredText},
    {ManualTemplates::kStatusId, ItemKind::Static, "Manual", X(44), Y(24), X(330), Y(16),
     plat::kItemCentredText},
    // Start sits left of the pair list's heading.
    {ManualTemplates::kStartStopId, ItemKind::Button, "Start", X(380), Y(4), X(136), Y(40),
     plat::kItemPushButton},
    {FdrTemplates::kPlotId, ItemKind::Custom, "", X(kPlotLeft), Y(kPlotTop), X(kPlotWidth), Y(kPlotHeight),
     plat::kItemVisible},
    {FdrTemplates::kZoomInId, ItemKind::Button, "+", X(218), Y(352), X(40), Y(28), kOwnerDraw},
    {FdrTemplates::kZoomOutId, ItemKind::Button, "-", X(266), Y(352), X(40), Y(28), kOwnerDraw},
    // Below the zoom buttons, which sit under the plot once its height is whole grid rows (to 389).
    {FdrTemplates::kHintId, ItemKind::Static, "", X(kPlotLeft), Y(390), X(kPlotWidth), Y(15),
     plat::kItemCentredText},
    {FdrTemplates::kMeasurementLabelId, ItemKind::Static, "Measurement", X(4), Y(kBand), X(150), Y(20),
     plat::kItemLeftText},
    {FdrTemplates::kEnglishId, ItemKind::Button, "English", X(10), Y(kBand + 26), X(130), Y(24), kFirstRadio},
    {FdrTemplates::kMetricId, ItemKind::Button, "Metric", X(10), Y(kBand + 54), X(130), Y(24), kRadio},
    {FdrTemplates::kVelocityLabelId, ItemKind::Static, "Velocity Coefficient", X(150), Y(kBand), X(200), Y(20),
     plat::kItemLeftText},
    {FdrTemplates::kVelocityId, ItemKind::ComboBox, "", X(170), Y(kBand + 26), X(100), Y(30), kCombo},
    {FdrTemplates::kGainLabelId, ItemKind::Static, "Gain", X(352), Y(kBand), X(60), Y(20), plat::kItemLeftText},
    {FdrTemplates::kGainId, ItemKind::Slider, "", X(360), Y(kBand + 24), X(40), Y(128),
     plat::kItemVisible | plat::TBS_VERT},
    {FdrTemplates::kDistanceLabelId, ItemKind::Static, "Distance", X(418), Y(kBand), X(100), Y(20),
     plat::kItemLeftText},
    {FdrTemplates::kShortId, ItemKind::Button, "Short", X(424), Y(kBand + 26), X(96), Y(24), kFirstRadio},
    {FdrTemplates::kLongId, ItemKind::Button, "Long", X(424), Y(kBand + 54), X(96), Y(24), kRadio},
    {FdrTemplates::kShowLabelId, ItemKind::Static, "Show", X(kListLeft), Y(30), X(60), Y(16),
     plat::kItemCentredText},
    {FdrTemplates::kPairListId, ItemKind::ListView, "", X(kListLeft), Y(kRowsTop), X(60), Y(kRowsHeight), kList},
    {ManualTemplates::kPairsStripId, ItemKind::Custom, "", X(kListLeft + 64), Y(kRowsTop), X(36), Y(kRowsHeight),
     plat::kItemVisible},
};

constexpr DialogTemplate kTemplates[] = {
    {FdrTemplates::kManualFdr, 0, 0, X(658), Y(560), plat::WS_CHILD, kFdrItems},
};

} // namespace fdr_layout

void FdrTemplates::registerAll() {
    plat::DialogTemplates::add(fdr_layout::kTemplates);
}
