/*
 * Lays out ten side-pane templates as constant item tables and registers them in one call: page
 * selector, system scan, status buttons, display options, backlight, line bias, audio, sequence,
 * compare and sequence compare. Macros build the repeated scan rows and the view radios that both
 * compare panels share. The status-buttons template has no items at all. The sequence template
 * holds only its four foot buttons, because the rest of that page is laid out in code.
 */
#include "resources/dialogs/panels/PanelTemplates.h"

#include "platform/gui/DialogTemplate.h"
#include "platform/gui/GuiMessages.h"
#include "resources/dialogs/base/BaseTemplates.h"
#include "resources/dialogs/base/DialogUnits.h"

using plat::DialogItem;
using plat::DialogTemplate;
using plat::ItemKind;

namespace panel_layout {

// Drawn in pixels of the 140 x 492 side pane and kept in dialog units.
using dialog_units::X;
using dialog_units::Y;
using T = PanelTemplates;

constexpr std::uint32_t kCombo = plat::kItemVisible | plat::WS_TABSTOP;
constexpr std::uint32_t kCheck = plat::kItemVisible | plat::WS_TABSTOP | plat::BS_AUTOCHECKBOX;
constexpr std::uint32_t kDrawn = plat::kItemVisible | plat::WS_TABSTOP | plat::BS_OWNERDRAW;
constexpr std::uint32_t kLeft = plat::kItemLeftText;
// Serials and values use right-aligned text, so their ends line up at the pane's right edge.
constexpr std::uint32_t kRight = plat::kItemVisible | plat::SS_RIGHT;

// The selector is one combo box that fills its own 140 x 24 template.
constexpr DialogItem kSelectorItems[] = {
    {T::kPageComboId, ItemKind::ComboBox, "", 0, 0, X(140), Y(24), kCombo},
};

// A caption with its serial on one line, then the board's application and boot-loader versions. The rows
// stand at least a text line (15 pixels) apart once their dialog units are rounded to pixels.
constexpr int kLine = 15;
// The caption is left-aligned from x 4. The serial is right-aligned and ends at x 136, the same
// right edge as VALUE.
#define BOARD(caption, captionId, serialId, y)                                                                \
    {captionId, ItemKind::Static, caption, X(4), Y(y), X(52), Y(kLine), kLeft},                              \
    {serialId, ItemKind::Static, "", X(54), Y(y), X(82), Y(kLine), kRight}
// Module rows are 16 or 17 pixels apart. For example, the steps from 240 run 257, 273, 289, 306
// and 322, which keeps each gap at least kLine after rounding.
#define MODULE(caption, captionId, serialId, y)                                                               \
    {captionId, ItemKind::Static, caption, X(4), Y(y), X(60), Y(kLine), kLeft},                              \
    {serialId, ItemKind::Static, "", X(64), Y(y), X(72), Y(kLine), kRight}
// A value spans the full width from x 2 to 138 under its board's caption line.
#define VALUE(id, y) {id, ItemKind::Static, "", X(2), Y(y), X(136), Y(kLine), kRight}

constexpr DialogItem kScanItems[] = {
    {T::kScanTitleId, ItemKind::Static, "System Scan", X(2), Y(4), X(136), Y(19), plat::kItemCentredText},
    BOARD("VORNE", T::kScanProgramId, T::kScanProgramSerialId, 28),
    VALUE(T::kScanProgramVersionId, 44),
    VALUE(T::kScanImageDateId, 60),
    BOARD("SMC", T::kScanSmcId, T::kScanSmcSerialId, 80),
    VALUE(T::kScanSmcApplicationId, 96),
    VALUE(T::kScanSmcBootId, 112),
    BOARD("AUC", T::kScanAucId, T::kScanAucSerialId, 132),
    VALUE(T::kScanAucApplicationId, 148),
    VALUE(T::kScanAucBootId, 164),
    BOARD("PBX", T::kScanPbxId, T::kScanPbxSerialId, 184),
    VALUE(T::kScanPbxApplicationId, 200),
    VALUE(T::kScanPbxBootId, 216),
    MODULE("Matrix", T::kScanMatrixId, T::kScanMatrixSerialId, 240),
    MODULE("Audio", T::kScanAudioId, T::kScanAudioSerialId, 257),
    MODULE("RF", T::kScanRfId, T::kScanRfSerialId, 273),
    MODULE("NLJD", T::kScanNljdId, T::kScanNljdSerialId, 289),
    MODULE("DMM", T::kScanDmmId, T::kScanDmmSerialId, 306),
    MODULE("Bias", T::kScanBiasId, T::kScanBiasSerialId, 322),
};
#undef BOARD
#undef MODULE
#undef VALUE

// Each combo box sits under its own caption, 46 pixels per pair. The four owner-drawn buttons
// follow, 42 pixels apart from 232 to 358.
constexpr DialogItem kOptionsItems[] = {
    {BaseTemplates::kTitleId, ItemKind::Static, "Test Options", X(2), Y(4), X(136), Y(19), plat::kItemCentredText},
    {T::kContinuousId, ItemKind::Button, "Continuous", X(8), Y(30), X(124), Y(20), kCheck},
    {T::kPairsCaptionId, ItemKind::Static, "Pairs", X(8), Y(56), X(124), Y(16), kLeft},
    {T::kPairsId, ItemKind::ComboBox, "", X(8), Y(72), X(124), Y(24), kCombo},
    {T::kDisplayCaptionId, ItemKind::Static, "Display", X(8), Y(102), X(124), Y(16), kLeft},
    {T::kDisplayId, ItemKind::ComboBox, "", X(8), Y(118), X(124), Y(24), kCombo},
    {T::kWireOrderCaptionId, ItemKind::Static, "Wire Ordering", X(8), Y(148), X(124), Y(16), kLeft},
    {T::kWireOrderId, ItemKind::ComboBox, "", X(8), Y(164), X(124), Y(24), kCombo},
    {T::kOptionLockId, ItemKind::Button, "Option Lock", X(8), Y(196), X(124), Y(20), kCheck},
    {T::kShowAllId, ItemKind::Button, "Show All", X(8), Y(232), X(124), Y(36), kDrawn},
    {T::kHideAllId, ItemKind::Button, "Hide All", X(8), Y(274), X(124), Y(36), kDrawn},
    {T::kClearId, ItemKind::Button, "Clear", X(8), Y(316), X(124), Y(36), kDrawn},
    {T::kCompareId, ItemKind::Button, "Compare", X(8), Y(358), X(124), Y(36), kDrawn},
};

// TBS_VERT makes the trackbars run vertically.
constexpr std::uint32_t kVertical = plat::kItemVisible | plat::TBS_VERT;
constexpr std::uint32_t kRadioFirst = plat::kItemVisible | plat::WS_TABSTOP | plat::WS_GROUP | plat::BS_AUTORADIOBUTTON;
constexpr std::uint32_t kRadio = plat::kItemVisible | plat::BS_AUTORADIOBUTTON;

// The backlight slider runs from 54 to 434, between the Full label above and the Off label at 438.
constexpr DialogItem kBacklightItems[] = {
    {BaseTemplates::kTitleId, ItemKind::Static, "Backlight", X(2), Y(4), X(136), Y(19), plat::kItemCentredText},
    {T::kBacklightFullId, ItemKind::Static, "Full", X(20), Y(32), X(100), Y(18), plat::kItemCentredText},
    {T::kBacklightSliderId, ItemKind::Slider, "", X(50), Y(54), X(40), Y(380), kVertical},
    {T::kBacklightOffId, ItemKind::Static, "Off", X(20), Y(438), X(100), Y(18), plat::kItemCentredText},
};

// The DC and AC power sliders share one place; the frequency slider stands left of them.
constexpr DialogItem kLineBiasItems[] = {
    {BaseTemplates::kTitleId, ItemKind::Static, "Line Bias", X(2), Y(4), X(136), Y(19), plat::kItemCentredText},
    {T::kBiasOnId, ItemKind::Button, "On", X(8), Y(28), X(124), Y(20), kCheck},
    {T::kBiasDcId, ItemKind::Button, "DC (Static)", X(8), Y(52), X(124), Y(20), kRadioFirst},
    {T::kBiasAcId, ItemKind::Button, "AC (Sine)", X(8), Y(74), X(124), Y(20), kRadio},
    {T::kBiasFreqLabelId, ItemKind::Static, "Freq", X(4), Y(102), X(62), Y(18), plat::kItemCentredText},
    {T::kBiasPowerLabelId, ItemKind::Static, "Power", X(72), Y(102), X(64), Y(18), plat::kItemCentredText},
    {T::kBias300HzId, ItemKind::Static, "300 Hz", X(4), Y(122), X(62), Y(18), plat::kItemCentredText},
    {T::kBiasPlusId, ItemKind::Static, "+100%", X(72), Y(122), X(64), Y(18), plat::kItemCentredText},
    {T::kBiasFreqSliderId, ItemKind::Slider, "", X(16), Y(142), X(40), Y(250), kVertical},
    {T::kBiasDcSliderId, ItemKind::Slider, "", X(84), Y(142), X(40), Y(250), kVertical},
    {T::kBiasAcSliderId, ItemKind::Slider, "", X(84), Y(142), X(40), Y(250), kVertical},
    {T::kBias10HzId, ItemKind::Static, "10 Hz", X(4), Y(394), X(62), Y(18), plat::kItemCentredText},
    {T::kBiasMinusId, ItemKind::Static, "-100%", X(72), Y(394), X(64), Y(18), plat::kItemCentredText},
    {T::kBiasOnePercentId, ItemKind::Static, "1%", X(72), Y(394), X(64), Y(18), plat::kItemCentredText},
    {T::kBiasZeroId, ItemKind::Button, "0", X(78), Y(420), X(52), Y(36), kDrawn},
};

// The volume and gain sliders both run from 48 to 248 under their labels. AM starts a radio group
// with FM, and Pre sits alone in the right column under Auto.
constexpr DialogItem kAudioItems[] = {
    {BaseTemplates::kTitleId, ItemKind::Static, "Audio", X(2), Y(4), X(136), Y(19), plat::kItemCentredText},
    {T::kAudioVolumeLabelId, ItemKind::Static, "Volume", X(2), Y(28), X(68), Y(18), plat::kItemCentredText},
    {T::kAudioGainLabelId, ItemKind::Static, "Gain", X(70), Y(28), X(68), Y(18), plat::kItemCentredText},
    {T::kAudioVolumeId, ItemKind::Slider, "", X(16), Y(48), X(40), Y(200), kVertical},
    {T::kAudioGainId, ItemKind::Slider, "", X(84), Y(48), X(40), Y(200), kVertical},
    {T::kAudioMuteId, ItemKind::Button, "Mute", X(8), Y(252), X(62), Y(20), kCheck},
    {T::kAudioAutoId, ItemKind::Button, "Auto", X(74), Y(252), X(62), Y(20), kCheck},
    {T::kAudioPreId, ItemKind::Button, "Pre", X(74), Y(276), X(62), Y(20), kCheck},
    {T::kAudioBandpassId, ItemKind::Button, "Bandpass Filter", X(8), Y(302), X(128), Y(20), kCheck},
    {T::kAudioAmId, ItemKind::Button, "AM", X(8), Y(328), X(60), Y(20), kRadioFirst},
    {T::kAudioFmId, ItemKind::Button, "FM", X(74), Y(328), X(60), Y(20), kRadio},
    {T::kAudioDecodeId, ItemKind::Button, "Digital Decode", X(8), Y(354), X(128), Y(20), kCheck},
    {T::kAudioDigitalId, ItemKind::Button, "Digital", X(8), Y(392), X(124), Y(36), kDrawn},
};

// The Sequence page: its indicators and stages are laid out in code; its four buttons at the foot.
constexpr DialogItem kSequenceItems[] = {
    {T::kSequenceOpenId, ItemKind::Button, "Open", X(17), Y(362), X(103), Y(24), kDrawn},
    {T::kSequenceSaveId, ItemKind::Button, "Save", X(17), Y(392), X(103), Y(24), kDrawn},
    {T::kSequenceSaveAsId, ItemKind::Button, "Save as ...", X(17), Y(422), X(103), Y(24), kDrawn},
    {T::kSequenceClearId, ItemKind::Button, "Clear", X(17), Y(452), X(103), Y(24), kDrawn},
};

// The compare panels: the view (A, B, difference), the kind of difference, then the buttons that move
// results between live and reference.
#define COMPARE_VIEWS                                                                                         \
    {T::kViewLiveId, ItemKind::Button, "A (Live)", X(8), Y(8), X(128), Y(22), kRadioFirst},                    \
    {T::kViewRefId, ItemKind::Button, "B (Ref)", X(8), Y(32), X(128), Y(22), kRadio},                      \
    {T::kViewDifferenceId, ItemKind::Button, "Difference", X(8), Y(56), X(128), Y(22), kRadio},            \
    {T::kAMinusBId, ItemKind::Button, "A - B", X(24), Y(84), X(112), Y(22), kRadioFirst},                      \
    {T::kBMinusAId, ItemKind::Button, "B - A", X(24), Y(108), X(112), Y(22), kRadio},                      \
    {T::kAbsDifferenceId, ItemKind::Button, "| A - B |", X(24), Y(132), X(112), Y(22), kRadio}

// COMPARE_VIEWS gives two radio groups of three, each opened by kRadioFirst: the view (A, B,
// difference) and the kind of difference. Six owner-drawn buttons follow, 36 pixels apart from 180
// to 360.
constexpr DialogItem kCompareItems[] = {
    COMPARE_VIEWS,
    {T::kLiveToRefId, ItemKind::Button, "Live to Ref", X(10), Y(180), X(120), Y(30), kDrawn},
    {T::kRefToLiveId, ItemKind::Button, "Ref to Live", X(10), Y(216), X(120), Y(30), kDrawn},
    {T::kSwapId, ItemKind::Button, "Swap", X(10), Y(252), X(120), Y(30), kDrawn},
    {T::kRecallToRefId, ItemKind::Button, "Recall to Ref", X(10), Y(288), X(120), Y(30), kDrawn},
    {T::kClearRefId, ItemKind::Button, "Clear Ref", X(10), Y(324), X(120), Y(30), kDrawn},
    {T::kClearLiveId, ItemKind::Button, "Clear Live", X(10), Y(360), X(120), Y(30), kDrawn},
};

// This panel reuses the Live to Ref, Recall to Ref and Clear Ref ids from kCompareItems at new
// heights, so a lookup by id finds them in either panel. Live and Ref Sequence start a third radio
// group.
constexpr DialogItem kSequenceCompareItems[] = {
    COMPARE_VIEWS,
    {T::kBCaptionId, ItemKind::Static, "B", X(8), Y(166), X(128), Y(20), kLeft},
    {T::kLiveSequenceId, ItemKind::Button, "Live Sequence", X(8), Y(188), X(128), Y(22), kRadioFirst},
    {T::kRefSequenceId, ItemKind::Button, "Ref Sequence", X(8), Y(212), X(128), Y(22), kRadio},
    {T::kCompareStageId, ItemKind::ComboBox, "", X(8), Y(240), X(128), Y(24), kCombo},
    {T::kLiveToRefId, ItemKind::Button, "Live to Ref", X(10), Y(290), X(120), Y(30), kDrawn},
    {T::kRecallToRefId, ItemKind::Button, "Recall to Ref", X(10), Y(326), X(120), Y(30), kDrawn},
    {T::kClearRefId, ItemKind::Button, "Clear Ref", X(10), Y(362), X(120), Y(30), kDrawn},
};
#undef COMPARE_VIEWS

// kStatusButtons has an empty item list, and its 80 x 244 size is given as raw numbers rather than
// through X and Y. The page selector is only 24 high; every other page fills the 140 x 492 pane.
const DialogTemplate kTemplates[] = {
    {T::kPageSelector, 0, 0, X(140), Y(24), plat::WS_CHILD, kSelectorItems},
    {T::kSystemScan, 0, 0, X(140), Y(492), plat::WS_CHILD, kScanItems},
    {T::kStatusButtons, 0, 0, 80, 244, plat::WS_CHILD, {}},
    {T::kDisplayOptions, 0, 0, X(140), Y(492), plat::WS_CHILD, kOptionsItems},
    {T::kBacklight, 0, 0, X(140), Y(492), plat::WS_CHILD, kBacklightItems},
    {T::kLineBias, 0, 0, X(140), Y(492), plat::WS_CHILD, kLineBiasItems},
    {T::kAudio, 0, 0, X(140), Y(492), plat::WS_CHILD, kAudioItems},
    {T::kSequence, 0, 0, X(140), Y(492), plat::WS_CHILD, kSequenceItems},
    {T::kCompare, 0, 0, X(140), Y(492), plat::WS_CHILD, kCompareItems},
    {T::kSequenceCompare, 0, 0, X(140), Y(492), plat::WS_CHILD, kSequenceCompareItems},
};

} // namespace panel_layout

// All ten templates reach the registry in table order in one call.
void PanelTemplates::registerAll() {
    plat::DialogTemplates::add(panel_layout::kTemplates);
}
