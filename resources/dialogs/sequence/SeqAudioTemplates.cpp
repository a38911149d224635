/*
 * Builds the one dialog template of the sequence audio screen as constexpr data and adds it to the
 * platform's template list. Its items mix the controls shared by the sequence screens (title,
 * status line, Start/Stop, pair strip) with the audio ones: a report list under three headings,
 * the waveform and level areas, the analog/digital choice and a dwell combo.
 */
#include "resources/dialogs/sequence/SeqAudioTemplates.h"

#include "platform/gui/DialogTemplate.h"
#include "platform/gui/GuiMessages.h"
#include "resources/dialogs/base/BaseTemplates.h"
#include "resources/dialogs/base/DialogUnits.h"

using plat::DialogItem;
using plat::DialogTemplate;
using plat::ItemKind;

namespace seq_audio_layout {

// The layout is drawn in pixels of the 658 x 560 main pane and kept in dialog units.
using dialog_units::X;
using dialog_units::Y;

// A combo here is only visible and a Tab stop.
constexpr std::uint32_t kCombo = plat::kItemVisible | plat::WS_TABSTOP;
constexpr std::uint32_t kList = plat::kItemVisible | plat::LVS_REPORT;
// Only kFirstRadio adds WS_GROUP and WS_TABSTOP. Test Analog Audio takes it and Test Digital
// Decode takes kRadio, so the pair opens as one group that Tab enters at its first button.
constexpr std::uint32_t kRadio = plat::kItemVisible | plat::BS_AUTORADIOBUTTON;
constexpr std::uint32_t kFirstRadio = kRadio | plat::WS_GROUP | plat::WS_TABSTOP;

using T = SeqAudioTemplates;
// The list's columns: Analog and Digital two fifths of its width each, Detect one fifth.
constexpr int kListLeft = 42, kListWidth = 250, kRight = 310, kRightWidth = 340;

// Worked: the headings start at x 42, 142 and 242, are 100, 100 and 50 wide, and end at 292, the
// list's right edge (42 + 250). The right column starts 18 pixels later at 310 and ends at 650,
// inside the 658 pane. The list, the dwell label and the dwell combo reuse the DMM screen's ids
// 1052, 1411 and 1088.
constexpr DialogItem kItems[] = {
    {BaseTemplates::kTitleId, ItemKind::Static, "Audio", X(44), Y(2), X(330), Y(22), plat::kItemCentredText},
    {SequenceTemplates::kStatusId, ItemKind::Static, "Sequence", X(44), Y(24), X(430), Y(16), plat::kItemCentredText},
    {SequenceTemplates::kStartStopId, ItemKind::Button, "Start", X(500), Y(4), X(150), Y(40), plat::kItemPushButton},
    {T::kAnalogHeadingId, ItemKind::Static, "Analog", X(kListLeft), Y(39), X(100), Y(15), plat::kItemCentredText},
    {T::kDigitalHeadingId, ItemKind::Static, "Digital", X(kListLeft + 100), Y(39), X(100), Y(15),
     plat::kItemCentredText},
    {T::kDetectHeadingId, ItemKind::Static, "Detect", X(kListLeft + 200), Y(39), X(50), Y(15), plat::kItemCentredText},
    {SequenceTemplates::kPairsStripId, ItemKind::Custom, "", X(4), Y(53), X(36), Y(505), plat::kItemVisible},
    {T::kListId, ItemKind::ListView, "", X(kListLeft), Y(53), X(kListWidth), Y(505), kList},
    {T::kWaveformId, ItemKind::Custom, "", X(kRight), Y(52), X(kRightWidth), Y(200), plat::kItemVisible},
    {T::kLevelId, ItemKind::Custom, "", X(kRight), Y(277), X(kRightWidth), Y(22), plat::kItemVisible},
    {T::kSourceId, ItemKind::Static, " Analog Audio ", X(kRight), Y(308), X(kRightWidth), Y(20),
     plat::kItemCentredText},
    {T::kAnalogId, ItemKind::Button, "Test Analog Audio", X(kRight + 10), Y(334), X(300), Y(24), kFirstRadio},
    {T::kDigitalId, ItemKind::Button, "Test Digital Decode", X(kRight + 10), Y(360), X(300), Y(24), kRadio},
    {T::kDwellLabelId, ItemKind::Static, "Dwell", X(kRight + 10), Y(402), X(60), Y(16), plat::kItemLeftText},
    {T::kDwellId, ItemKind::ComboBox, "", X(kRight + 72), Y(398), X(150), Y(24), kCombo},
};

// WS_CHILD at origin 0, 0 with the pane's full 658 x 560 size makes the screen a child window that
// fills the main pane.
constexpr DialogTemplate kTemplates[] = {
    {SeqAudioTemplates::kSeqAudio, 0, 0, X(658), Y(560), plat::WS_CHILD, kItems},
};

} // namespace seq_audio_layout

void SeqAudioTemplates::registerAll() {
    // Passes the one-entry array in a single call.
    plat::DialogTemplates::add(seq_audio_layout::kTemplates);
}
