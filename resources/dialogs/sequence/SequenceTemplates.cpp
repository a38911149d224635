/*
 * Builds, as constexpr tables, the templates of the sequence DMM and FDR screens and of five
 * sequence dialogs: clear data, test types, save data, save prompt and open. registerAll() hands
 * all seven to the platform registry. Each item gives an id, a kind, a text, a position, a size
 * and a style. The screens take their shared ids from BaseTemplates and SequenceTemplates, and the
 * FDR screen takes the rest of its ids from FdrTemplates.
 */
#include "resources/dialogs/sequence/SequenceTemplates.h"

#include "resources/dialogs/manual/FdrTemplates.h"

#include "platform/gui/DialogTemplate.h"
#include "platform/gui/GuiMessages.h"
#include "resources/dialogs/base/BaseTemplates.h"
#include "resources/dialogs/base/DialogUnits.h"

using plat::DialogItem;
using plat::DialogTemplate;
using plat::ItemKind;

namespace sequence_layout {

// The layout is drawn in pixels of the 658 x 560 main pane and kept in dialog units.
using dialog_units::X;
using dialog_units::Y;
using T = SequenceTemplates;

constexpr std::uint32_t kCombo = plat::kItemVisible | plat::WS_TABSTOP;
// Report-view list, used for the DMM pair and wire lists and for the FDR pair list.
constexpr std::uint32_t kList = plat::kItemVisible | plat::LVS_REPORT;
// Unlike the audio screen's radios, every radio here is its own Tab stop; only kFirstRadio's
// WS_GROUP splits the radios into sets.
constexpr std::uint32_t kRadio = plat::kItemVisible | plat::WS_TABSTOP | plat::BS_AUTORADIOBUTTON;

// Worked: the list spans x 42 to 374. The right column starts 10 pixels later at 384 and ends at
// 652 (384 + 268), inside the 658 pane.
constexpr int kListLeft = 42, kListWidth = 332, kRight = 384, kRightWidth = 268;
// 332 / 4 = 83 exactly, so the four headings start at 42, 125, 208 and 291, and the last one ends
// at 374, the list's right edge.
constexpr int kColumn = kListWidth / 4;

// The dwell combo starts at 446 (384 + 62) and is 206 wide, so it ends at 652 with the column.
// Custom, ALL and NONE stack at x 574 with 8-pixel gaps. The test-names static fits six lines into
// 96 pixels, 16 per line, beside the summary. The IDC and IAC headings (412 and 532, each 120
// wide) together cover the wire list from 412 to 652. The warning texts start as one space.
constexpr DialogItem kDmmItems[] = {
    {BaseTemplates::kTitleId, ItemKind::Static, "DMM", X(44), Y(2), X(330), Y(22), plat::kItemCentredText},
    {T::kStatusId, ItemKind::Static, "Sequence", X(44), Y(24), X(440), Y(16), plat::kItemCentredText},
    {T::kStartStopId, ItemKind::Button, "Start", X(500), Y(4), X(150), Y(40), plat::kItemPushButton},
    {T::kDmmVdcHeadingId, ItemKind::Static, "VDC (V)", X(kListLeft), Y(39), X(kColumn), Y(15),
     plat::kItemCentredText},
    {T::kDmmVacHeadingId, ItemKind::Static, "VAC (V)", X(kListLeft + kColumn), Y(39), X(kColumn), Y(15),
     plat::kItemCentredText},
    {T::kDmmResHeadingId, ItemKind::Static, "R", X(kListLeft + 2 * kColumn), Y(39), X(kColumn), Y(15),
     plat::kItemCentredText},
    {T::kDmmCapHeadingId, ItemKind::Static, "C (F)", X(kListLeft + 3 * kColumn), Y(39), X(kColumn), Y(15),
     plat::kItemCentredText},
    {T::kPairsStripId, ItemKind::Custom, "", X(4), Y(53), X(36), Y(505), plat::kItemVisible},
    {T::kDmmPairListId, ItemKind::ListView, "", X(kListLeft), Y(53), X(kListWidth), Y(505), kList},
    {T::kDmmReadingId, ItemKind::Custom, "", X(kRight), Y(48), X(kRightWidth), Y(48), plat::kItemVisible},
    {T::kDmmDwellLabelId, ItemKind::Static, "Dwell", X(kRight), Y(106), X(60), Y(16), plat::kItemLeftText},
    {T::kDmmDwellId, ItemKind::ComboBox, "", X(kRight + 62), Y(102), X(kRightWidth - 62), Y(24), kCombo},
    {T::kDmmTestTypeGroupId, ItemKind::Static, "TEST TYPE -------- PAIRS ", X(kRight), Y(132), X(kRightWidth),
     Y(16), plat::kItemLeftText},
    {T::kDmmBlockId, ItemKind::Button, "Block", X(kRight + 4), Y(150), X(80), Y(22), kRadio},
    {T::kDmmPhoneId, ItemKind::Button, "Phone", X(kRight + 90), Y(150), X(80), Y(22), kRadio},
    {T::kDmmTestNamesId, ItemKind::Static, "VDC\nVAC\nRES\nCAP\nIDC\nIAC", X(kRight + 4), Y(176), X(48),
     Y(96), plat::kItemLeftText},
    {T::kDmmSummaryId, ItemKind::Static, "", X(kRight + 54), Y(176), X(130), Y(96), plat::kItemLeftText},
    {T::kDmmCustomId, ItemKind::Button, "Custom", X(kRight + 190), Y(150), X(74), Y(34), plat::kItemPushButton},
    {T::kDmmAllId, ItemKind::Button, "ALL", X(kRight + 190), Y(192), X(74), Y(34), plat::kItemPushButton},
    {T::kDmmNoneId, ItemKind::Button, "NONE", X(kRight + 190), Y(234), X(74), Y(34), plat::kItemPushButton},
    {T::kDmmIdcHeadingId, ItemKind::Static, "IDC (A)", X(kRight + 28), Y(281), X(120), Y(15),
     plat::kItemCentredText},
    {T::kDmmIacHeadingId, ItemKind::Static, "IAC (A)", X(kRight + 148), Y(281), X(120), Y(15),
     plat::kItemCentredText},
    {T::kDmmWireIndicatorId, ItemKind::Custom, "", X(kRight + 8), Y(296), X(18), Y(145), plat::kItemVisible},
    {T::kDmmWireListId, ItemKind::ListView, "", X(kRight + 28), Y(296), X(240), Y(145), kList},
    {T::kDmmWarningTitleId, ItemKind::Static, " ", X(kRight), Y(452), X(kRightWidth), Y(18),
     plat::kItemCentredText},
    {T::kDmmWarningTextId, ItemKind::Static, " ", X(kRight), Y(472), X(kRightWidth), Y(60),
     plat::kItemCentredText},
};

// Each choice set in the data dialogs starts with this style. Its WS_GROUP begins a new group, so
// picking a button clears only the other buttons in its own set.
constexpr std::uint32_t kFirstRadio = kRadio | plat::WS_GROUP;
constexpr std::uint32_t kNote = plat::kItemLeftText;

// Two sets: what to clear (test, stage, sequence) and where (memory only, memory and job file),
// with a note beside each radio. The notes all share id -1, so none can be told apart by id. OK
// adds WS_GROUP so that the push buttons do not join the where set. The buttons end at 266 in the
// 280-high dialog.
constexpr DialogItem kClearItems[] = {
    {BaseTemplates::kTitleId, ItemKind::Static, "Clear Sequence Data", X(10), Y(8), X(500), Y(22),
     plat::kItemCentredText},
    {T::kTestDataId, ItemKind::Button, "Test data", X(20), Y(44), X(250), Y(24), kFirstRadio},
    {-1, ItemKind::Static, "Clears only the data from the current test", X(280), Y(48), X(230), Y(18), kNote},
    {T::kStageDataId, ItemKind::Button, "Stage data", X(20), Y(74), X(250), Y(24), kRadio},
    {-1, ItemKind::Static, "Clears all the data from the current stage", X(280), Y(78), X(230), Y(18), kNote},
    {T::kSequenceDataId, ItemKind::Button, "Sequence data", X(20), Y(104), X(250), Y(24), kRadio},
    {-1, ItemKind::Static, "Clears all the data from all stages", X(280), Y(108), X(230), Y(18), kNote},
    {T::kMemoryOnlyId, ItemKind::Button, "In memory only", X(20), Y(150), X(250), Y(24), kFirstRadio},
    {-1, ItemKind::Static, "Clears unsaved data", X(280), Y(154), X(230), Y(18), kNote},
    {T::kMemoryAndFileId, ItemKind::Button, "In memory and job file", X(20), Y(180), X(250), Y(24), kRadio},
    {-1, ItemKind::Static, "Clears unsaved and saved data", X(280), Y(184), X(230), Y(18), kNote},
    {plat::IDOK, ItemKind::Button, "OK", X(120), Y(226), X(120), Y(40), plat::kItemPushButton | plat::WS_GROUP},
    {plat::IDCANCEL, ItemKind::Button, "Cancel", X(280), Y(226), X(120), Y(40), plat::kItemPushButton},
};

// The what set is the clear dialog's, moved down 76 pixels to make room for the header static (36
// to 112), which starts empty. Then come the Select Save Method caption and the how set. OK and
// Cancel end at 388 in the 402-high dialog.
constexpr DialogItem kSaveDataItems[] = {
    {BaseTemplates::kTitleId, ItemKind::Static, "Save Sequence Data", X(10), Y(8), X(500), Y(22),
     plat::kItemCentredText},
    {T::kSaveHeaderId, ItemKind::Static, "", X(20), Y(36), X(480), Y(76), kNote},
    {T::kTestDataId, ItemKind::Button, "Test data", X(20), Y(120), X(250), Y(24), kFirstRadio},
    {-1, ItemKind::Static, "Saves only the data from the current test", X(280), Y(124), X(230), Y(18), kNote},
    {T::kStageDataId, ItemKind::Button, "Stage data", X(20), Y(150), X(250), Y(24), kRadio},
    {-1, ItemKind::Static, "Saves all the data from the current stage", X(280), Y(154), X(230), Y(18), kNote},
    {T::kSequenceDataId, ItemKind::Button, "Sequence data", X(20), Y(180), X(250), Y(24), kRadio},
    {-1, ItemKind::Static, "Saves all the data from all stages", X(280), Y(184), X(230), Y(18), kNote},
    {-1, ItemKind::Static, "Select Save Method", X(20), Y(218), X(250), Y(18), kNote},
    {T::kUnsavedOnlyId, ItemKind::Button, "Unsaved data only", X(20), Y(244), X(250), Y(24), kFirstRadio},
    {-1, ItemKind::Static, "Overwrites only changed data", X(280), Y(248), X(230), Y(18), kNote},
    {T::kUnsavedAndEmptyId, ItemKind::Button, "Unsaved and empty data", X(20), Y(274), X(250), Y(24), kRadio},
    {-1, ItemKind::Static, "Overwrites changed and empty data", X(280), Y(278), X(230), Y(18), kNote},
    {T::kAllDataId, ItemKind::Button, "All sequence data", X(20), Y(304), X(250), Y(24), kRadio},
    {-1, ItemKind::Static, "Overwrites entire sequence", X(280), Y(308), X(230), Y(18), kNote},
    {plat::IDOK, ItemKind::Button, "OK", X(120), Y(348), X(120), Y(40), plat::kItemPushButton | plat::WS_GROUP},
    {plat::IDCANCEL, ItemKind::Button, "Cancel", X(280), Y(348), X(120), Y(40), plat::kItemPushButton},
};

// Three 130-wide buttons with 25-pixel gaps span x 40 to 480, which leaves 40 pixels on each side
// of the 520-wide dialog. Discard carries its own id alongside IDOK and IDCANCEL.
constexpr DialogItem kPromptItems[] = {
    {BaseTemplates::kTitleId, ItemKind::Static, "Save Sequence", X(10), Y(8), X(500), Y(22), plat::kItemCentredText},
    {T::kPromptTextId, ItemKind::Static, "Save current sequence before taking this action?", X(20), Y(50), X(480),
     Y(40), plat::kItemCentredText},
    {plat::IDOK, ItemKind::Button, "OK", X(40), Y(110), X(130), Y(40), plat::kItemPushButton | plat::WS_GROUP},
    {T::kDiscardId, ItemKind::Button, "Discard", X(195), Y(110), X(130), Y(40), plat::kItemPushButton},
    {plat::IDCANCEL, ItemKind::Button, "Cancel", X(350), Y(110), X(130), Y(40), plat::kItemPushButton},
};

// The stored sequences' list holds its three columns (200 + 150 + 100 pixels) and a scroll bar.
constexpr std::uint32_t kSequenceList = plat::kItemVisible | plat::WS_BORDER | plat::WS_TABSTOP | plat::LVS_REPORT;
// The name edit gets a border and a Tab stop and no further edit style bits.
constexpr std::uint32_t kNameEdit = plat::kItemVisible | plat::WS_BORDER | plat::WS_TABSTOP;

// The list, the name edit and the button row share the left edge at 10 and the right edge at 490
// (380 + 110).
constexpr DialogItem kOpenItems[] = {
    {BaseTemplates::kTitleId, ItemKind::Static, "Open Sequence", X(10), Y(8), X(510), Y(22), plat::kItemCentredText},
    {T::kSequenceListId, ItemKind::ListView, "", X(10), Y(36), X(480), Y(300), kSequenceList},
    {T::kSequenceNameId, ItemKind::Edit, "", X(10), Y(344), X(480), Y(26), kNameEdit},
    {T::kSequenceDeleteId, ItemKind::Button, "Delete", X(10), Y(384), X(110), Y(36), plat::kItemPushButton},
    {plat::IDOK, ItemKind::Button, "OK", X(260), Y(384), X(110), Y(36), plat::kItemPushButton},
    {plat::IDCANCEL, ItemKind::Button, "Cancel", X(380), Y(384), X(110), Y(36), plat::kItemPushButton},
};

// Row ids are written as kTypesVdcLabelId + n and kTypesVdcId + n for n = 0 to 5, so the header's
// ids must stay consecutive: labels 1491 to 1496 (RES is 1493) and combos 1497 (VDC) to 1502
// (IAC). Rows step 32 pixels, so the last combo spans 204 to 228, and the caution static beside
// the rows covers exactly 44 to 228.
constexpr DialogItem kTypesItems[] = {
    {BaseTemplates::kTitleId, ItemKind::Static, "Sequence Test Types ---- Pair Selection", X(10), Y(8), X(640),
     Y(22), plat::kItemCentredText},
    {T::kTypesVdcLabelId + 0, ItemKind::Static, "VDC (V) Pairs to Test", X(14), Y(48), X(230), Y(18), plat::kItemLeftText},
    {T::kTypesVdcId + 0, ItemKind::ComboBox, "", X(250), Y(44), X(150), Y(24), kCombo},
    {T::kTypesVdcLabelId + 1, ItemKind::Static, "VAC (V) Pairs to Test", X(14), Y(80), X(230), Y(18), plat::kItemLeftText},
    {T::kTypesVdcId + 1, ItemKind::ComboBox, "", X(250), Y(76), X(150), Y(24), kCombo},
    {T::kTypesVdcLabelId + 2, ItemKind::Static, "RES Pairs to Test", X(14), Y(112), X(230), Y(18), plat::kItemLeftText},
    {T::kTypesVdcId + 2, ItemKind::ComboBox, "", X(250), Y(108), X(150), Y(24), kCombo},
    {T::kTypesVdcLabelId + 3, ItemKind::Static, "CAP (F) Pairs to Test", X(14), Y(144), X(230), Y(18), plat::kItemLeftText},
    {T::kTypesVdcId + 3, ItemKind::ComboBox, "", X(250), Y(140), X(150), Y(24), kCombo},
    {T::kTypesVdcLabelId + 4, ItemKind::Static, "IDC (A) Wire to Test", X(14), Y(176), X(230), Y(18), plat::kItemLeftText},
    {T::kTypesVdcId + 4, ItemKind::ComboBox, "", X(250), Y(172), X(150), Y(24), kCombo},
    {T::kTypesVdcLabelId + 5, ItemKind::Static, "IAC (A) Wire to Test", X(14), Y(208), X(230), Y(18), plat::kItemLeftText},
    {T::kTypesVdcId + 5, ItemKind::ComboBox, "", X(250), Y(204), X(150), Y(24), kCombo},
    {T::kTypesCautionId, ItemKind::Static, " ", X(414), Y(44), X(236), Y(184), plat::kItemLeftText},
    {T::kTypesSavePhoneId, ItemKind::Button, "Save As PHONE Test Types", X(14), Y(246), X(300), Y(34),
     plat::kItemPushButton},
    {T::kTypesSaveBlockId, ItemKind::Button, "Save As BLOCK Test Types", X(14), Y(286), X(300), Y(34),
     plat::kItemPushButton},
    {T::kTypesRestoreId, ItemKind::Button, "Restore BLOCK/PHONE To Suggested Defaults", X(14), Y(326), X(380),
     Y(34), plat::kItemPushButton},
    {plat::IDOK, ItemKind::Button, "OK", X(420), Y(286), X(110), Y(40), plat::kItemPushButton},
    {plat::IDCANCEL, ItemKind::Button, "Cancel", X(540), Y(286), X(110), Y(40), plat::kItemPushButton},
};

// The FDR screen: the plot 516 pixels wide, the pair list 5 pixels to its right, the pair strip beside
// it; the choices under the plot.
constexpr std::uint32_t kOwnerDraw = plat::kItemVisible | plat::BS_OWNERDRAW;
constexpr std::uint32_t kFdrRadio = plat::kItemVisible | plat::BS_AUTORADIOBUTTON;
// Only the first radio of a set is a Tab stop. The English/Metric set and the Short/Long set each
// start with this style.
constexpr std::uint32_t kFdrFirstRadio = kFdrRadio | plat::WS_GROUP | plat::WS_TABSTOP;
// The plot spans x 4 to 520 and y 62 to 362. The status line above it uses the same x 4 and width
// 516.
constexpr int kFdrPlotLeft = 4, kFdrPlotTop = 62, kFdrPlotWidth = 516, kFdrPlotHeight = 300;
// kFdrListLeft = 4 + 516 + 5 = 525 and kFdrRowsHeight = 28 × 18 = 504. The pair list and the strip
// therefore run from y 48 to 552, and the strip sits at x 589 (525 + 64).
constexpr int kFdrListLeft = kFdrPlotLeft + kFdrPlotWidth + 5, kFdrRowsHeight = 28 * 18;
// Band rows: captions at 404, first choices at 430 (404 + 26), second choices at 458. The gain
// slider runs from 428 to 556, inside the 560 pane.
constexpr int kFdrBand = 404; // below the zoom buttons (to 402 once the plot is whole grid rows)
using F = FdrTemplates;

// Apart from the title, the status line, Start/Stop and the pair strip, which use the ids shared
// by the sequence screens, every item takes its id from FdrTemplates. The zoom buttons are
// owner-drawn.
constexpr DialogItem kFdrItems[] = {
    {BaseTemplates::kTitleId, ItemKind::Static, "FDR", X(44), Y(2), X(330), Y(22), plat::kItemCentredText},
    {T::kStatusId, ItemKind::Static, "Sequence", X(4), Y(44), X(516), Y(16), plat::kItemCentredText},
    {T::kStartStopId, ItemKind::Button, "Start", X(380), Y(4), X(136), Y(40), plat::kItemPushButton},
    {F::kPlotId, ItemKind::Custom, "", X(kFdrPlotLeft), Y(kFdrPlotTop), X(kFdrPlotWidth), Y(kFdrPlotHeight),
     plat::kItemVisible},
    {F::kZoomInId, ItemKind::Button, "+", X(218), Y(352), X(40), Y(28), kOwnerDraw},
    {F::kZoomOutId, ItemKind::Button, "-", X(266), Y(352), X(40), Y(28), kOwnerDraw},
    {F::kMeasurementLabelId, ItemKind::Static, "Measurement", X(4), Y(kFdrBand), X(150), Y(20), plat::kItemLeftText},
    {F::kEnglishId, ItemKind::Button, "English", X(10), Y(kFdrBand + 26), X(130), Y(24), kFdrFirstRadio},
    {F::kMetricId, ItemKind::Button, "Metric", X(10), Y(kFdrBand + 54), X(130), Y(24), kFdrRadio},
    {F::kVelocityLabelId, ItemKind::Static, "Velocity Coefficient", X(150), Y(kFdrBand), X(200), Y(20),
     plat::kItemLeftText},
    {F::kVelocityId, ItemKind::ComboBox, "", X(170), Y(kFdrBand + 26), X(100), Y(30), kCombo},
    {F::kGainLabelId, ItemKind::Static, "Gain", X(352), Y(kFdrBand), X(60), Y(20), plat::kItemLeftText},
    {F::kGainId, ItemKind::Slider, "", X(360), Y(kFdrBand + 24), X(40), Y(128), plat::kItemVisible | plat::TBS_VERT},
    {F::kDistanceLabelId, ItemKind::Static, "Distance", X(418), Y(kFdrBand), X(100), Y(20), plat::kItemLeftText},
    {F::kShortId, ItemKind::Button, "Short", X(424), Y(kFdrBand + 26), X(96), Y(24), kFdrFirstRadio},
    {F::kLongId, ItemKind::Button, "Long", X(424), Y(kFdrBand + 54), X(96), Y(24), kFdrRadio},
    {F::kShowLabelId, ItemKind::Static, "Show", X(kFdrListLeft), Y(30), X(60), Y(16), plat::kItemCentredText},
    {F::kPairListId, ItemKind::ListView, "", X(kFdrListLeft), Y(48), X(60), Y(kFdrRowsHeight), kList},
    {T::kPairsStripId, ItemKind::Custom, "", X(kFdrListLeft + 64), Y(48), X(36), Y(kFdrRowsHeight),
     plat::kItemVisible},
};

// Two child panes filling the 658 x 560 main pane (DMM and FDR) and five centred dialogs, each
// with its own size.
constexpr DialogTemplate kTemplates[] = {
    {T::kSeqDmm, 0, 0, X(658), Y(560), plat::WS_CHILD, kDmmItems},
    {T::kSeqFdr, 0, 0, X(658), Y(560), plat::WS_CHILD, kFdrItems},
    {T::kClearSequenceData, 0, 0, X(520), Y(280), plat::DS_CENTER, kClearItems},
    {T::kSeqTestTypes, 0, 0, X(660), Y(370), plat::DS_CENTER, kTypesItems},
    {T::kSaveSequenceData, 0, 0, X(520), Y(402), plat::DS_CENTER, kSaveDataItems},
    {T::kSaveSequencePrompt, 0, 0, X(520), Y(166), plat::DS_CENTER, kPromptItems},
    {T::kOpenSequence, 0, 0, X(500), Y(430), plat::DS_CENTER, kOpenItems},
};

} // namespace sequence_layout

void SequenceTemplates::registerAll() {
    // Registers all seven templates in one call.
    plat::DialogTemplates::add(sequence_layout::kTemplates);
}
