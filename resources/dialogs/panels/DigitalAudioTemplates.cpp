/*
 * Lays out the single Digital Audio side panel as one constant item table and registers it. From
 * the top, the panel shows the installed system and its Install button, then a channel choice of
 * three radios with two channel combos. A codec choice of two radios follows, then Reset, a decode
 * check box and an Audio button at the foot.
 */
#include "resources/dialogs/panels/DigitalAudioTemplates.h"

#include "platform/gui/DialogTemplate.h"
#include "platform/gui/GuiMessages.h"
#include "resources/dialogs/base/BaseTemplates.h"
#include "resources/dialogs/base/DialogUnits.h"

using plat::DialogItem;
using plat::DialogTemplate;
using plat::ItemKind;

namespace digital_audio_layout {

// The layout is drawn in pixels of the 140-pixel side pane and kept in dialog units.
using dialog_units::X;
using dialog_units::Y;

constexpr std::uint32_t kCheck = plat::kItemVisible | plat::BS_AUTOCHECKBOX | plat::WS_TABSTOP;
constexpr std::uint32_t kRadio = plat::kItemVisible | plat::BS_AUTORADIOBUTTON;
// WS_GROUP on a-law starts a second group, so the channel radios and the codec radios switch
// independently.
constexpr std::uint32_t kRadioFirst = kRadio | plat::WS_GROUP | plat::WS_TABSTOP;
// Install, Reset and Audio are owner-drawn and get no tab stop here.
constexpr std::uint32_t kDrawn = plat::kItemVisible | plat::BS_OWNERDRAW;
constexpr std::uint32_t kCombo = plat::kItemVisible | plat::WS_TABSTOP;

using T = DigitalAudioTemplates;

constexpr DialogItem kItems[] = {
    {BaseTemplates::kTitleId, ItemKind::Static, "Digital Audio", X(2), Y(4), X(136), Y(19), plat::kItemCentredText},
    {T::kSystemLabelId, ItemKind::Static, "Installed System", X(2), Y(28), X(136), Y(18), plat::kItemCentredText},
    {T::kSystemNameId, ItemKind::Static, "< empty >", X(2), Y(48), X(136), Y(18), plat::kItemCentredText},
    {T::kInstallId, ItemKind::Button, "Install", X(8), Y(70), X(124), Y(32), kDrawn},
    {T::kChannelsLabelId, ItemKind::Static, "Channels", X(2), Y(112), X(136), Y(18), plat::kItemCentredText},
    {T::kPrimaryId, ItemKind::Button, "Primary", X(8), Y(132), X(124), Y(20), kRadioFirst},
    {T::kSecondaryId, ItemKind::Button, "Secondary", X(8), Y(154), X(124), Y(20), kRadio},
    {T::kMixedId, ItemKind::Button, "Mixed", X(8), Y(176), X(124), Y(20), kRadio},
    {T::kFirstChannelId, ItemKind::ComboBox, "", X(8), Y(202), X(58), Y(24), kCombo},
    {T::kSecondChannelId, ItemKind::ComboBox, "", X(74), Y(202), X(58), Y(24), kCombo},
    {T::kCodecLabelId, ItemKind::Static, "Codec", X(2), Y(240), X(136), Y(18), plat::kItemCentredText},
    {T::kALawId, ItemKind::Button, "a-law", X(8), Y(260), X(62), Y(20), kRadioFirst},
    {T::kMuLawId, ItemKind::Button, "\u00B5-law", X(74), Y(260), X(62), Y(20), kRadio},
    {T::kResetId, ItemKind::Button, "Reset", X(8), Y(290), X(124), Y(32), kDrawn},
    {T::kDecodeId, ItemKind::Button, "Digital Decode", X(8), Y(336), X(128), Y(20), kCheck},
    {T::kAudioId, ItemKind::Button, "Audio", X(8), Y(392), X(124), Y(36), kDrawn},
};

const DialogTemplate kTemplates[] = {
    {T::kDigitalAudio, 0, 0, X(140), Y(492), plat::WS_CHILD, kItems},
};

} // namespace digital_audio_layout

// The single-entry table is passed whole to the registry.
void DigitalAudioTemplates::registerAll() {
    plat::DialogTemplates::add(digital_audio_layout::kTemplates);
}
