/*
 * Shows the installed phone system and the PBX board's channel mode, codec law, decode channels
 * and digital decode path, and sends the operator's changes to the board. The constructor ties the
 * audio source, test kind, running flag, phone system table and the two PBX models to event ids,
 * and update redraws the controls each one affects. A change is read back from the controls and,
 * when it differs from the model, posted to requests_ as a write numbered by a NewestRequest. A
 * refused answer then puts the controls back only for the newest write of its kind. The current
 * phone system entry takes a setting only when the board confirmed it or already held it.
 */
#include "screens/panels/PanelDigitalAudio.h"

#include "passes/audio/DecodePathSwitch.h"
#include "resources/dialogs/panels/DigitalAudioTemplates.h"
#include "screens/panels/DigitalAudioRules.h"
#include "screens/panels/PanelModel.h"
#include "screens/system/DlgPhoneSystems.h"
#include "ui/AppFonts.h"
#include "ui/ShellSettings.h"

#include "core/model/ActiveTestKind.h"
#include "core/model/EventIds.h"
#include "core/startup/Device.h"

#include "platform/base/Messages.h"
#include "platform/base/UiBridge.h"
#include "platform/gui/GuiMessages.h"

#include <cstdio>

using D = DigitalAudioTemplates;
using DR = DigitalAudioRules;

using panel_model::device;
using panel_model::digitalSource;
using panel_model::running;

namespace {

// Panel id the Audio button asks the main window to show.
constexpr int kAudioPanel = 165;

} // namespace

PanelDigitalAudio::PanelDigitalAudio(plat::Window* parent) : ObservingPanel(D::kDigitalAudio, parent) {
    DigitalAudioTemplates::registerAll();
    watch(device().audioSource, EventId::AudioSource);
    watch(ActiveTestKind, EventId::ActiveTestKind);
    watch(ShellSettings::instance().testRunning, EventId::TestRunning);
    watch(device().phoneSystems, EventId::PhoneSystemTable);
    watch(device().pbxAudioMode, EventId::PbxAudioMode);
    watch(device().pbxChannels, EventId::PbxChannelSelect);
}

PanelDigitalAudio::~PanelDigitalAudio() {
    detachHooks();
}

bool PanelDigitalAudio::onInitDialog() {
    Panel::onInitDialog();
    attachOwnerDrawButton(install_, D::kInstallId);
    attachOwnerDrawButton(audio_, D::kAudioId);
    attachOwnerDrawButton(reset_, D::kResetId);
    attachControl(primary_, D::kPrimaryId);
    attachControl(secondary_, D::kSecondaryId);
    attachControl(mixed_, D::kMixedId);
    attachControl(decode_, D::kDecodeId);
    attachControl(aLaw_, D::kALawId);
    attachControl(muLaw_, D::kMuLawId);
    attachControl(first_, D::kFirstChannelId);
    attachControl(second_, D::kSecondChannelId);
    // Both combos list "1" to kChannels with item data one less, so item "3" carries channel 2.
    // applySettings sends the data, and selectChannel finds an item by its text.
    for (plat::ComboBox* c : {&first_, &second_}) {
        c->resetContent();
        for (int n = 0; n < DR::kChannels; ++n) {
            char text[8];
            std::snprintf(text, sizeof text, "%d", n + 1);
            c->setItemData(c->addString(text), n);
        }
    }
    for (int id : {D::kSystemLabelId, D::kCodecLabelId, D::kChannelsLabelId})
        setControlFont(id, AppFonts::tahoma10Bold(), false);
    setControlFont(D::kSystemNameId, AppFonts::tahoma10(), false);
    return true;
}

void PanelDigitalAudio::reset() {
    Panel::reset();
    for (std::int32_t e : {EventId::AudioSource, EventId::ActiveTestKind, EventId::PhoneSystemTable,
                           EventId::PbxAudioMode, EventId::PbxChannelSelect, EventId::TestRunning})
        update(e);
}

std::string PanelDigitalAudio::systemName() const {
    return itemText(D::kSystemNameId);
}

void PanelDigitalAudio::update(std::int32_t eventId) {
    if (!exists()) return;
    switch (eventId) {
    case EventId::PhoneSystemTable: {
        const PhoneSystemEntry* entry = device().phoneSystems.current();
        // With no current system the name shows kNoSystem. Install needs at least one system in
        // the table.
        setControlText(D::kSystemNameId, entry ? entry->shortName() : std::string(kNoSystem));
        install_.setEnabled(device().phoneSystems.count() > 0);
        break;
    }
    case EventId::AudioSource:
    case EventId::ActiveTestKind:
        showEnables();
        decode_.setCheck(digitalSource());
        break;
    case EventId::PbxAudioMode:
        showAudioByte();
        break;
    case EventId::PbxChannelSelect:
        showChannels();
        break;
    case EventId::TestRunning:
        // Only with ActiveTestKind 19 does the running flag alone change the decode box's enable;
        // other kinds leave it to showEnables.
        if (ActiveTestKind.get() == 19) decode_.setEnabled(!running());
        break;
    default:
        break;
    }
}

void PanelDigitalAudio::showEnables() {
    // All settings controls share one enable from settingsEnabled, while the decode box has its
    // own rule.
    const bool allowed = DR::settingsEnabled(ActiveTestKind.get(), digitalSource());
    for (plat::Window* w : std::initializer_list<plat::Window*>{&primary_, &secondary_, &mixed_, &first_,
                                                                &second_, &aLaw_, &muLaw_, &reset_})
        w->setEnabled(allowed);
    decode_.setEnabled(DR::decodeEnabled(ActiveTestKind.get(), running()));
}

void PanelDigitalAudio::showAudioByte() {
    const std::uint8_t b = device().pbxAudioMode.get();
    // The byte keeps the mode in the kModeMask bits and the law in the kMuLaw bit. A mode matching
    // none of the three constants leaves every mode radio unchecked.
    const std::uint8_t mode = b & DR::kModeMask;
    mixed_.setCheck(mode == DR::kMixed);
    primary_.setCheck(mode == DR::kPrimary);
    secondary_.setCheck(mode == DR::kSecondary);
    aLaw_.setCheck((b & DR::kMuLaw) == 0);
    muLaw_.setCheck((b & DR::kMuLaw) != 0);
}

void PanelDigitalAudio::selectChannel(plat::ComboBox& combo, std::uint8_t channel) {
    // Channels count from 0 and item texts from 1, so channel 0 looks for "1". The test is a
    // prefix match, but items were added in ascending order, so "1" is met before "10". An
    // out-of-range channel leaves the selection as it is.
    if (channel >= DR::kChannels) return;
    const std::string text = std::to_string(channel + 1);
    for (int i = 0; i < combo.getCount(); ++i)
        if (combo.getItemText(i).rfind(text, 0) == 0) {
            combo.setCurSel(i);
            return;
        }
}

void PanelDigitalAudio::showChannels() {
    std::uint8_t c1 = 0, c2 = 0;
    device().pbxChannels.get(&c1, &c2);
    selectChannel(first_, c1);
    selectChannel(second_, c2);
}

// The writes go from the panel's request queue; what the system keeps, or the controls put back, is
// decided once the board has answered.
void PanelDigitalAudio::writeAudioByte(std::uint8_t next, std::optional<bool> keepMuLaw) {
    // The number is taken before posting. If write 4 is refused after write 5 was made, newest(4)
    // fails and the older model state is not drawn over the later choice.
    const unsigned number = audioByteRequests_.made();
    requests_.post(
        BoardLines::kPbx,
        [next](plat::Event* cancel) { return device().pbxAudioMode.write(next, kTries, cancel); },
        [this, keepMuLaw, number](int result) {
            // Only result 1 counts as taken; anything else keeps nothing in the entry.
            if (result != 1) {
                if (audioByteRequests_.newest(number)) showAudioByte();
                return;
            }
            PhoneSystemEntry* entry = device().phoneSystems.current();
            // keepMuLaw is empty when resetToDefaults writes, since its entry already holds the
            // default flag.
            if (entry && keepMuLaw) entry->setCodecFlag(*keepMuLaw ? 1 : 0);
        });
}

void PanelDigitalAudio::writeChannels(std::uint8_t c1, std::uint8_t c2, bool keep) {
    const unsigned number = channelRequests_.made();
    requests_.post(
        BoardLines::kPbx,
        [c1, c2](plat::Event* cancel) { return device().pbxChannels.write(c1, c2, kTries, cancel); },
        [this, c1, c2, keep, number](int result) {
            if (result != 1) {
                if (channelRequests_.newest(number)) showChannels();
                return;
            }
            PhoneSystemEntry* entry = device().phoneSystems.current();
            // keep is false from resetToDefaults, whose entry already holds the channels sent.
            if (entry && keep) entry->setChannels(c1, c2);
        });
}

void PanelDigitalAudio::applySettings() {
    Device& d = device();
    PhoneSystemEntry* entry = d.phoneSystems.current();
    const std::uint8_t b = d.pbxAudioMode.get();
    // Primary wins over secondary, and with neither checked the mode is mixed.
    const std::uint8_t mode = primary_.getCheck()     ? DR::kPrimary
                              : secondary_.getCheck() ? DR::kSecondary
                                                      : DR::kMixed;
    const bool muLaw = muLaw_.getCheck();
    const std::uint8_t next = DR::audioByte(b, mode, muLaw);
    // The system keeps a setting only when the board took it (or already had it).
    if (next != b)
        writeAudioByte(next, muLaw);
    else if (entry)
        entry->setCodecFlag(muLaw ? 1 : 0);
    std::uint8_t c1 = 0, c2 = 0;
    d.pbxChannels.get(&c1, &c2);
    std::uint8_t n1 = c1, n2 = c2;
    // A combo with no selection keeps the board's current channel. The item data is the zero-based
    // channel, cut to a byte.
    if (first_.getCurSel() >= 0)
        n1 = static_cast<std::uint8_t>(first_.getItemData(first_.getCurSel()) & 0xFF);
    if (second_.getCurSel() >= 0)
        n2 = static_cast<std::uint8_t>(second_.getItemData(second_.getCurSel()) & 0xFF);
    if (n1 != c1 || n2 != c2)
        writeChannels(n1, n2, true);
    else if (entry)
        entry->setChannels(n1, n2);
}

void PanelDigitalAudio::resetToDefaults() {
    Device& d = device();
    PhoneSystemEntry* entry = d.phoneSystems.current();
    // Without a current system nothing is reset. Otherwise the entry's defaults are set first, and
    // the board is written only where it differs.
    if (!entry) return;
    entry->setCodecFlag(entry->defaultCodecFlag());
    entry->setChannels(entry->defaultChannelA(), entry->defaultChannelB());
    const std::uint8_t b = d.pbxAudioMode.get();
    const bool muLaw = entry->codecFlag() != 0;
    // Only the law bit is reset and the mode bits of b are sent unchanged. For example, with
    // kMuLaw set on the board and a default flag of 0, b & ~kMuLaw is sent.
    if (muLaw != ((b & DR::kMuLaw) != 0))
        writeAudioByte(static_cast<std::uint8_t>(muLaw ? b | DR::kMuLaw : b & ~DR::kMuLaw), std::nullopt);
    std::uint8_t c1 = 0, c2 = 0;
    d.pbxChannels.get(&c1, &c2);
    if (c1 != entry->channelA() || c2 != entry->channelB())
        writeChannels(entry->channelA(), entry->channelB(), false);
}

void PanelDigitalAudio::install() {
    PhoneSystemTable& table = device().phoneSystems;
    // Nothing happens without systems or a main window. The dialog is a local, handed to the main
    // window by address in the LParam of a sent message.
    if (table.count() == 0 || !plat::mainWindow()) return;
    DlgPhoneSystems dialog(table, this);
    plat::sendMessage(plat::mainWindow(), plat::WM_APP_RUN_MODAL, 0,
                      reinterpret_cast<plat::LParam>(static_cast<plat::ModalRequest*>(&dialog)));
}

void PanelDigitalAudio::onDecode() {
    const bool digital = decode_.getCheck();
    const unsigned number = decodeRequests_.made();
    // DecodePathSwitch::parts gives the requests for the new path, which are posted together. A
    // refused one from the newest click redraws the box through update(AudioSource).
    requests_.postEach(DecodePathSwitch::parts(device().audioSource, device().modeSelect, digital, kTries),
                       [this, number](int result) {
                           if (result != 1 && decodeRequests_.newest(number)) update(EventId::AudioSource);
                       });
}

void PanelDigitalAudio::onCommand(int id, int code) {
    // A new channel choice sends all settings, radios included, then takes the focus back to the
    // panel.
    if (code == plat::CBN_SELCHANGE && (id == D::kFirstChannelId || id == D::kSecondChannelId)) {
        applySettings();
        setFocus();
        return;
    }
    if (code != plat::BN_CLICKED) return Panel::onCommand(id, code);
    switch (id) {
    case D::kPrimaryId:
    case D::kSecondaryId:
    case D::kMixedId:
    case D::kALawId:
    case D::kMuLawId:
        return applySettings();
    case D::kResetId:
        return resetToDefaults();
    case D::kInstallId:
        return install();
    case D::kAudioId:
        plat::postMessage(plat::mainWindow(), plat::WM_APP_SHOW, 0, kAudioPanel);
        return;
    case D::kDecodeId:
        return onDecode();
    default:
        return Panel::onCommand(id, code);
    }
}
