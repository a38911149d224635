/*
 * Builds the four RF level dialog templates (manual RF level and antenna, sequence RF level and
 * antenna) and registers them together. A macro lays down the title, status line, Start/Stop
 * button, graph, level bar and Time choice that three of them share; it takes the title and a
 * status item made by one of two status macros. The RF level tables add the level heading, pair
 * list and pair strip. The sequence antenna screen is written out in full.
 */
#include "resources/dialogs/manual/RfLevelTemplates.h"

#include "platform/gui/DialogTemplate.h"
#include "platform/gui/GuiMessages.h"
#include "resources/dialogs/base/BaseTemplates.h"
#include "resources/dialogs/base/DialogUnits.h"
#include "resources/dialogs/manual/ManualTemplates.h"

using plat::DialogItem;
using plat::DialogTemplate;
using plat::ItemKind;

namespace rf_level_layout {

// The layout is drawn in pixels of the 658 x 560 main pane and kept in dialog units.
using dialog_units::X;
using dialog_units::Y;

using T = RfLevelTemplates;
using M = ManualTemplates;

// The first radio button also gets WS_GROUP and WS_TABSTOP, which starts the group that the auto
// radio buttons after it join, so clicking one antenna checks it and clears the other.
constexpr std::uint32_t kCombo = plat::kItemVisible | plat::WS_TABSTOP;
constexpr std::uint32_t kList = plat::kItemVisible | plat::LVS_REPORT;
constexpr std::uint32_t kRadio = plat::kItemVisible | plat::BS_AUTORADIOBUTTON;
constexpr std::uint32_t kFirstRadio = kRadio | plat::WS_GROUP | plat::WS_TABSTOP;

// The graph and the level bar fill the left of the pane; the pair list and its strip stand at the
// right, as on every manual screen.
constexpr int kGraphLeft = 8, kTop = 60, kGraphWidth = 440, kGraphHeight = 320;
// The level bar stands 16 to the right of the graph, from X 464 to 504; the list runs from 530 to
// 610 and its strip from 614 to 650.
constexpr int kBarLeft = kGraphLeft + kGraphWidth + 16, kBarWidth = 40;
constexpr int kListLeft = 530, kListWidth = 80, kRowsTop = 48, kRowsHeight = 28 * 18;
// The Time row sits 24 below the graph (60 + 320 + 24 = 404); its label is 4 lower so that it
// lines up with the combo's text.
constexpr int kTimeTop = kTop + kGraphHeight + 24;

// The manual status line is short and stands under the title; a sequence's names its stage, location and
// target, so it runs under the Start button across the width the graph leaves free.
#define VORNE_MANUAL_STATUS {M::kStatusId, ItemKind::Static, "Manual", X(44), Y(24), X(330), Y(16), plat::kItemCentredText}
// The sequence status runs from X 4 to 526, stopping just short of the list at 530, and from Y 44
// to 60, exactly between the Start button's foot and the graph's top.
#define VORNE_SEQUENCE_STATUS                                                                                   \
    {M::kStatusId, ItemKind::Static, "Sequence", X(4), Y(44), X(kListLeft - 8), Y(16), plat::kItemCentredText}

// Pass status as the name of a status macro. That keeps it a single argument, which becomes a
// braced item only after substitution; a braced item written in its place would be split at its
// commas.
#define VORNE_RF_LEVEL_COMMON(title, status)                                                                    \
    {BaseTemplates::kTitleId, ItemKind::Static, title, X(44), Y(2), X(330), Y(22), plat::kItemCentredText},      \
        status,                                                                                                 \
        {M::kStartStopId, ItemKind::Button, "Start", X(384), Y(4), X(136), Y(40), plat::kItemPushButton},      \
        {T::kGraphId, ItemKind::Custom, "", X(kGraphLeft), Y(kTop), X(kGraphWidth), Y(kGraphHeight),            \
         plat::kItemVisible},                                                                                   \
        {T::kLevelBarId, ItemKind::Custom, "", X(kBarLeft), Y(kTop), X(kBarWidth), Y(kGraphHeight),             \
         plat::kItemVisible},                                                                                   \
        {T::kTimeLabelId, ItemKind::Static, "Time", X(kGraphLeft), Y(kTimeTop + 4), X(70), Y(24),               \
         plat::kItemLeftText},                                                                                  \
        {T::kTimeId, ItemKind::ComboBox, "", X(kGraphLeft + 76), Y(kTimeTop), X(170), Y(30), kCombo}

// Among these tables, only the manual RF level table has kHiddenId, placed 40 below the top of the
// Time row.
constexpr DialogItem kRfLevelItems[] = {
    VORNE_RF_LEVEL_COMMON("RF Level", VORNE_MANUAL_STATUS),
    {T::kLevelHeadingId, ItemKind::Static, "Level", X(kListLeft), Y(28), X(kListWidth), Y(18),
     plat::kItemCentredText},
    {T::kPairListId, ItemKind::ListView, "", X(kListLeft), Y(kRowsTop), X(kListWidth), Y(kRowsHeight), kList},
    {M::kPairsStripId, ItemKind::Custom, "", X(kListLeft + kListWidth + 4), Y(kRowsTop), X(36), Y(kRowsHeight),
     plat::kItemVisible},
    {T::kHiddenId, ItemKind::Static, "", X(kGraphLeft), Y(kTimeTop + 40), X(100), Y(18), plat::kItemLeftText},
};

// No pair strip: the antenna needs no pair.
constexpr DialogItem kAntennaItems[] = {
    VORNE_RF_LEVEL_COMMON("Antenna RF Level", VORNE_MANUAL_STATUS),
};

// The same items as the manual table, with the sequence status and without kHiddenId.
constexpr DialogItem kSeqRfLevelItems[] = {
    VORNE_RF_LEVEL_COMMON("RF Level", VORNE_SEQUENCE_STATUS),
    {T::kLevelHeadingId, ItemKind::Static, "Level", X(kListLeft), Y(28), X(kListWidth), Y(18),
     plat::kItemCentredText},
    {T::kPairListId, ItemKind::ListView, "", X(kListLeft), Y(kRowsTop), X(kListWidth), Y(kRowsHeight), kList},
    {M::kPairsStripId, ItemKind::Custom, "", X(kListLeft + kListWidth + 4), Y(kRowsTop), X(36), Y(kRowsHeight),
     plat::kItemVisible},
};

#undef VORNE_RF_LEVEL_COMMON
#undef VORNE_MANUAL_STATUS

// The sequence antenna screen: the two antennas to choose from, the detection, and the stage's two
// levels in one row; no pair strip.
constexpr int kAntennaListLeft = 200, kAntennaListWidth = 240;
// Written without the common macro because this screen has no graph, bar or Time choice; it still
// uses VORNE_SEQUENCE_STATUS, which is why that macro is undefined only after this table. The list
// is a single row 20 high under the Low and High headings, which split its 240 width into two
// halves of 120. The \r\n in the note breaks it onto two lines within its height of 48.
constexpr DialogItem kSeqAntennaItems[] = {
    {BaseTemplates::kTitleId, ItemKind::Static, "Antenna RF Level", X(44), Y(2), X(330), Y(22),
     plat::kItemCentredText},
    VORNE_SEQUENCE_STATUS,
    {M::kStartStopId, ItemKind::Button, "Start", X(384), Y(4), X(136), Y(40), plat::kItemPushButton},
    {T::kProbeId, ItemKind::Button, "VORNE RF Probe", X(40), Y(90), X(360), Y(28), kFirstRadio},
    {T::kMicrowaveId, ItemKind::Button, "VORNE Microwave Antenna", X(40), Y(124), X(360), Y(28), kRadio},
    {T::kDetectionId, ItemKind::Static, "ANTENNA", X(40), Y(176), X(560), Y(24), plat::kItemLeftText},
    {T::kLowHeadingId, ItemKind::Static, "Low", X(kAntennaListLeft), Y(224), X(kAntennaListWidth / 2), Y(18),
     plat::kItemCentredText},
    {T::kHighHeadingId, ItemKind::Static, "High", X(kAntennaListLeft + kAntennaListWidth / 2), Y(224),
     X(kAntennaListWidth / 2), Y(18), plat::kItemCentredText},
    {T::kPairListId, ItemKind::ListView, "", X(kAntennaListLeft), Y(244), X(kAntennaListWidth), Y(20), kList},
    {T::kNoteId, ItemKind::Static, "VORNE antennas are automatically detected. \r\nNon-VORNE antennas are not detected.",
     X(40), Y(300), X(560), Y(48), plat::kItemLeftText},
};

#undef VORNE_SEQUENCE_STATUS

// Each entry ties a screen id to its item table as a 658 by 560 child window.
constexpr DialogTemplate kTemplates[] = {
    {T::kManualRfLevel, 0, 0, X(658), Y(560), plat::WS_CHILD, kRfLevelItems},
    {T::kManualAntenna, 0, 0, X(658), Y(560), plat::WS_CHILD, kAntennaItems},
    {T::kSeqRfLevel, 0, 0, X(658), Y(560), plat::WS_CHILD, kSeqRfLevelItems},
    {T::kSeqAntenna, 0, 0, X(658), Y(560), plat::WS_CHILD, kSeqAntennaItems},
};

} // namespace rf_level_layout

// Adds all four templates in one call.
void RfLevelTemplates::registerAll() {
    plat::DialogTemplates::add(rf_level_layout::kTemplates);
}
