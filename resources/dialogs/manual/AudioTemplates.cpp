/*
 * Describes the manual audio screen as one child-window template of 658 by 560 pixels and hands it
 * to the platform's template table. The left side holds two views that cover the same area: the
 * pair list with its strip, and the shield and earth lists with their choice boxes. The waveform,
 * level, source radios, DC reading, dwell and view toggle stay in the right column. A notice as
 * large as the pane, with its OK button, lies over all of them, and registerAll() adds the
 * one-entry template array in a single call.
 */
#include "resources/dialogs/manual/AudioTemplates.h"

#include "platform/gui/DialogTemplate.h"
#include "platform/gui/GuiMessages.h"
#include "resources/dialogs/base/BaseTemplates.h"
#include "resources/dialogs/base/DialogUnits.h"

using plat::DialogItem;
using plat::DialogTemplate;
using plat::ItemKind;

namespace audio_layout {

// The layout is drawn in pixels of the 658 x 560 main pane and kept in dialog units.
using dialog_units::X;
using dialog_units::Y;

// Each style set starts from plat::kItemVisible; the combo boxes add only WS_TABSTOP and carry no
// further combo style.
constexpr std::uint32_t kCombo = plat::kItemVisible | plat::WS_TABSTOP;
constexpr std::uint32_t kList = plat::kItemVisible | plat::LVS_REPORT;
constexpr std::uint32_t kRadio = plat::kItemVisible | plat::BS_AUTORADIOBUTTON;
// WS_GROUP on the first radio starts the group that the plain kRadio buttons after it join, so
// Analog and Digital clear each other and share one tab stop.
constexpr std::uint32_t kFirstRadio = kRadio | plat::WS_GROUP | plat::WS_TABSTOP;
constexpr std::uint32_t kCheck = plat::kItemVisible | plat::BS_AUTOCHECKBOX | plat::WS_TABSTOP;

using T = AudioTemplates;
// The list starts at 42, right of the 36-wide strip at 4, with 2 pixels between them. The right
// column starts at 262, 20 past the list's end (42 + 200 = 242), and its 390 width ends at 652, 6
// short of the pane.
constexpr int kListLeft = 42, kListWidth = 200, kRight = 262, kRightWidth = 390;

// The items with the trailing true are the shield and earth view and the notice. The shield list
// (92 to 237) and the earth list (304 to 449) lie inside the rows of the pair list (53 to 558), so
// the two views share the space beside the strips.
constexpr DialogItem kAudioItems[] = {
    {BaseTemplates::kTitleId, ItemKind::Static, "Audio", X(44), Y(2), X(330), Y(22), plat::kItemCentredText},
    {ManualTemplates::kStatusId, ItemKind::Static, "Manual", X(44), Y(24), X(330), Y(16), plat::kItemCentredText},
    {ManualTemplates::kStartStopId, ItemKind::Button, "Start", X(500), Y(4), X(150), Y(40), plat::kItemPushButton},
    // Pairs view.
    {T::kLevelHeadingId, ItemKind::Static, "Level", X(kListLeft), Y(37), X(kListWidth), Y(16),
     plat::kItemCentredText},
    {ManualTemplates::kPairsStripId, ItemKind::Custom, "", X(4), Y(53), X(36), Y(505), plat::kItemVisible},
    {T::kPairListId, ItemKind::ListView, "", X(kListLeft), Y(53), X(kListWidth), Y(505), kList},
    // Shield and earth view.
    {T::kShieldTitleId, ItemKind::Static, "CAT5/6 SHIELD", X(kListLeft), Y(44), X(kListWidth), Y(16),
     plat::kItemLeftText, true},
    {T::kShieldChoiceId, ItemKind::ComboBox, "", X(kListLeft), Y(62), X(kListWidth), Y(24), kCombo, true},
    {T::kShieldLabelId, ItemKind::Static, "SH", X(4), Y(72), X(36), Y(14), plat::kItemCentredText, true},
    {ManualTemplates::kLead12StripId, ItemKind::Custom, "", X(4), Y(92), X(36), Y(145), plat::kItemVisible, true},
    {T::kShieldListId, ItemKind::ListView, "", X(kListLeft), Y(92), X(kListWidth), Y(145), kList, true},
    {T::kEarthTitleId, ItemKind::Static, "EARTH GROUND", X(kListLeft), Y(256), X(kListWidth), Y(16),
     plat::kItemLeftText, true},
    {T::kEarthChoiceId, ItemKind::ComboBox, "", X(kListLeft), Y(274), X(kListWidth), Y(24), kCombo, true},
    {T::kEarthLabelId, ItemKind::Static, "EG", X(4), Y(284), X(36), Y(14), plat::kItemCentredText, true},
    {ManualTemplates::kLead11StripId, ItemKind::Custom, "", X(4), Y(304), X(36), Y(145), plat::kItemVisible, true},
    {T::kEarthListId, ItemKind::ListView, "", X(kListLeft), Y(304), X(kListWidth), Y(145), kList, true},
    // The waveform and level, the source and its radios, the DC reading, the dwell and the view toggle.
    {T::kWaveformId, ItemKind::Custom, "", X(kRight), Y(52), X(kRightWidth), Y(200), plat::kItemVisible},
    {T::kLevelId, ItemKind::Custom, "", X(kRight), Y(277), X(kRightWidth), Y(22), plat::kItemVisible},
    {T::kSourceId, ItemKind::Static, " Analog Audio ", X(kRight), Y(308), X(kRightWidth), Y(20),
     plat::kItemCentredText},
    {T::kAnalogId, ItemKind::Button, "Test Analog Audio", X(kRight + 10), Y(334), X(300), Y(24), kFirstRadio},
    {T::kDigitalId, ItemKind::Button, "Test Digital Decode", X(kRight + 10), Y(360), X(300), Y(24), kRadio},
    {T::kReadDcId, ItemKind::Button, "Read DC Voltage While Testing", X(kRight + 10), Y(392), X(300), Y(24), kCheck},
    {T::kDcDisplayId, ItemKind::Custom, "", X(kRight + 10), Y(420), X(268), Y(52), plat::kItemVisible},
    {T::kDwellLabelId, ItemKind::Static, "Dwell", X(kRight + 10), Y(494), X(60), Y(16), plat::kItemLeftText},
    {T::kDwellId, ItemKind::ComboBox, "", X(kRight + 72), Y(490), X(150), Y(24), kCombo},
    {T::kViewToggleId, ItemKind::Button, "SE", X(kRight + 300), Y(484), X(60), Y(30), plat::kItemPushButton},
    // The hardware notice over everything, and its button.
    {T::kNoticeId, ItemKind::Static, "", 0, 0, X(658), Y(560), plat::kItemCentredText, true},
    {T::kNoticeOkId, ItemKind::Button, "OK", X(408), Y(420), X(200), Y(40), plat::kItemPushButton, true},
};

// The template sits at 0, 0 and spans the full 658 x 560 pane, made with WS_CHILD.
constexpr DialogTemplate kTemplates[] = {
    {AudioTemplates::kManualAudio, 0, 0, X(658), Y(560), plat::WS_CHILD, kAudioItems},
};

} // namespace audio_layout

void AudioTemplates::registerAll() {
    plat::DialogTemplates::add(audio_layout::kTemplates);
}
