/*
 * Ties the Audio panel's controls to the device's volume, audio-source and analog mode-select
 * models. Model notifications arrive through update(), which redraws checks, slider positions and
 * enables. Operator actions build a new volume or mode and post it through requests_ to the SMC or
 * analog board line. unreported_ holds the last mode sent, so later edits build on it before the
 * board reports back. The NewestRequest counters let only the newest failed request of each kind
 * redraw the controls from the model.
 */
#include "screens/panels/PanelAudio.h"

#include "passes/audio/DecodePathSwitch.h"
#include "resources/dialogs/panels/PanelTemplates.h"
#include "screens/panels/AudioPanelRules.h"
#include "screens/panels/PanelModel.h"
#include "screens/panels/PanelSliderMath.h"
#include "ui/AppFonts.h"
#include "ui/ShellSettings.h"

#include "core/boards/analog/AnalogModeSelect.h"
#include "core/model/ActiveTestKind.h"
#include "core/model/EventIds.h"
#include "core/startup/Device.h"

#include "platform/base/Messages.h"
#include "platform/base/UiBridge.h"
#include "platform/gui/GuiMessages.h"

#include <algorithm>

using T = PanelTemplates;
using R = AudioPanelRules;

using panel_model::device;
using panel_model::digitalSource;
using panel_model::running;

// Each watched model reports under its own event id, which update() switches on; slider moves go
// straight to onVolume and onGain.
PanelAudio::PanelAudio(plat::Window* parent) : ObservingPanel(T::kAudio, parent) {
    PanelTemplates::registerAll();
    watch(device().volume, EventId::Volume);
    watch(device().audioSource, EventId::AudioSource);
    watch(device().modeSelect, EventId::AnalogModeSelect);
    watch(ActiveTestKind, EventId::ActiveTestKind);
    watch(ShellSettings::instance().testRunning, EventId::TestRunning);
    volume_.onMoved([this](int position) { onVolume(position); });
    gain_.onMoved([this](int position) { onGain(position); });
}

PanelAudio::~PanelAudio() {
    detachHooks();
}

bool PanelAudio::onInitDialog() {
    Panel::onInitDialog();
    attachOwnerDrawButton(digital_, T::kAudioDigitalId);
    attachControl(mute_, T::kAudioMuteId);
    attachControl(auto_, T::kAudioAutoId);
    attachControl(pre_, T::kAudioPreId);
    attachControl(bandpass_, T::kAudioBandpassId);
    attachControl(decode_, T::kAudioDecodeId);
    attachControl(am_, T::kAudioAmId);
    attachControl(fm_, T::kAudioFmId);
    attachControl(volume_, T::kAudioVolumeId);
    attachControl(gain_, T::kAudioGainId);
    volume_.setRange(R::kVolumeMinPos, R::kVolumeMaxPos);
    // The gain slider's top position kGainMax is the one onGain ignores; onKnob clamps to it and
    // still sends it.
    gain_.setRange(0, R::kGainMax);
    for (int id : {T::kAudioVolumeLabelId, T::kAudioGainLabelId})
        setControlFont(id, AppFonts::tahoma10Bold(), false);
    return true;
}

// Replays every watched event so the controls match the models at once, without waiting for a
// notification.
void PanelAudio::reset() {
    Panel::reset();
    for (std::int32_t e : {EventId::Volume, EventId::AudioSource, EventId::AnalogModeSelect,
                           EventId::ActiveTestKind, EventId::TestRunning})
        update(e);
}

void PanelAudio::detachHooks() {
    // Hidden, the panel no longer knows what else sets the front end.
    unreported_.reset();
    ObservingPanel::detachHooks();
}

void PanelAudio::update(std::int32_t eventId) {
    // Without the dialog window there are no controls to set, so notifications are ignored.
    if (!exists()) return;
    switch (eventId) {
    case EventId::Volume:
        mute_.setCheck(device().volume.isMuted());
        volume_.setPos(R::volumePosition(device().volume.get()));
        break;
    case EventId::AudioSource:
        decode_.setCheck(digitalSource());
        showEnables();
        break;
    case EventId::AnalogModeSelect: {
        std::uint8_t mode = 0, level = 0;
        device().modeSelect.getMode(mode, level);
        // A report matching the pending write means the board has it, so currentMode() goes back
        // to reading the model.
        if (unreported_ && AnalogModeSelect::modeMatches(unreported_->mode, unreported_->level, mode, level))
            unreported_.reset();
        auto_.setCheck((mode & R::kAutoGain) != 0);
        pre_.setCheck((mode & R::kPre) != 0);
        const int position = R::gainPosition(level);
        gain_.setPos(position);
        // The slider position derived from the reported level is stored back in the model, so the
        // model's gain position follows the board.
        device().modeSelect.setGainPosition(static_cast<std::uint32_t>(position));
        // The mode bit means band-pass off, so the box shows its inverse; onCommand inverts the
        // check again before writing.
        bandpass_.setCheck((mode & R::kBandpassOff) == 0);
        showAmFm();
        break;
    }
    // Test kind and running state change only what is enabled and which input radio is checked.
    case EventId::ActiveTestKind:
    case EventId::TestRunning:
        showEnables();
        showAmFm();
        break;
    default:
        break;
    }
}

void PanelAudio::showEnables() {
    // AudioPanelRules decides every enable from the test kind, the decode source and the running
    // state; this only applies the result.
    const R::Enables e = R::enables(ActiveTestKind.get(), digitalSource(), running());
    mute_.setEnabled(e.mute);
    volume_.setEnabled(e.sliders);
    gain_.setEnabled(e.sliders);
    digital_.setEnabled(e.digitalButton);
    auto_.setEnabled(e.autoGain);
    pre_.setEnabled(e.pre);
    bandpass_.setEnabled(e.bandpass);
    am_.setEnabled(e.amFm);
    fm_.setEnabled(e.amFm);
    decode_.setEnabled(e.decode);
}

void PanelAudio::showAmFm() {
    std::uint8_t mode = 0, level = 0;
    device().modeSelect.getMode(mode, level);
    // The radios follow the model's mode, not unreported_, so a refused input-path click shows
    // what the board last reported.
    const R::Checks c = R::amFmChecks(ActiveTestKind.get(), mode);
    am_.setCheck(c.am);
    fm_.setCheck(c.fm);
}

void PanelAudio::onCommand(int id, int code) {
    // Only clicks are handled here; every other notification goes to the base panel.
    if (code != plat::BN_CLICKED) return Panel::onCommand(id, code);
    switch (id) {
    case T::kAudioMuteId:
        // Unmuting sends the level the model kept while muted.
        return setVolume(mute_.getCheck() ? std::uint8_t{0} : device().volume.get(), kButtonTries);
    case T::kAudioAutoId:
        return onModeBit(R::kAutoGain, auto_.getCheck());
    case T::kAudioPreId:
        return onModeBit(R::kPre, pre_.getCheck());
    case T::kAudioBandpassId:
        // A checked box clears the band-pass-off bit, an unchecked one sets it.
        return onModeBit(R::kBandpassOff, !bandpass_.getCheck());
    case T::kAudioAmId:
        return onInputPath(R::kAm);
    case T::kAudioFmId:
        return onInputPath(R::kFm);
    case T::kAudioDecodeId:
        return onDecode();
    case T::kAudioDigitalId:
        // The digital audio panel is opened by posting to the main window, not shown from here.
        plat::postMessage(plat::mainWindow(), plat::WM_APP_SHOW, 0, T::kDigitalAudio);
        return;
    default:
        return Panel::onCommand(id, code);
    }
}

namespace {
// The requests a newer one of the same kind replaces while they wait: a slider's settings.
constexpr int kVolumeSetting = 1;
constexpr int kGainSetting = 2;
} // namespace

void PanelAudio::setVolume(std::uint8_t level, std::uint32_t tries) {
    // The request number is taken before posting, so the answer can tell whether a newer volume
    // request was made since.
    const unsigned number = volumeRequests_.made();
    // Only one-try slider writes are posted with a replaceable kind; button writes pass 0.
    requests_.post(
        BoardLines::kSmc,
        [level, tries](plat::Event* cancel) { return device().volume.set(level, tries, cancel); },
        [this, number](int result) {
            // A failed write redraws only if it is still the newest, so an older failure cannot
            // undo a newer slider move.
            if (result != 1 && volumeRequests_.newest(number)) update(EventId::Volume);
        },
        tries == kSliderTries ? kVolumeSetting : 0);
}

void PanelAudio::writeMode(std::uint8_t mode, std::uint8_t level, std::uint32_t tries, bool save) {
    // save asks the model to keep the mode through saveMode; onKnob passes false, the other
    // callers true.
    if (save) device().modeSelect.saveMode(mode, level);
    // Recorded before posting, so currentMode() hands this mode to any edit made while the write
    // is on its way.
    unreported_ = ModeWrite{mode, level};
    const unsigned number = modeRequests_.made();
    requests_.post(
        BoardLines::kAnalog,
        [mode, level, tries](plat::Event* cancel) {
            return device().modeSelect.setMode(mode, level, tries, cancel);
        },
        [this, mode, level, tries, number](int result) {
            // A one-try write the board may still answer stays the mode in use; a newer write is left alone.
            const bool latest = unreported_ && unreported_->mode == mode && unreported_->level == level;
            // Example: a five-try button write that fails still clears the pending mode, so
            // currentMode() falls back to the model; a failed one-try slider write keeps it.
            if (latest && (result == 1 || tries > kSliderTries)) unreported_.reset();
            if (result != 1 && modeRequests_.newest(number)) update(EventId::AnalogModeSelect);
        },
        tries == kSliderTries ? kGainSetting : 0);
}

void PanelAudio::currentMode(std::uint8_t& mode, std::uint8_t& level) const {
    if (unreported_) {
        mode = unreported_->mode;
        level = unreported_->level;
        return;
    }
    device().modeSelect.getMode(mode, level);
}

void PanelAudio::onVolume(int position) {
    // Out-of-range positions are dropped; moving the slider unchecks mute before the level is
    // sent.
    if (position < R::kVolumeMinPos || position > R::kVolumeMaxPos) return;
    mute_.setCheck(false);
    setVolume(R::volumeLevel(position), kSliderTries);
}

// The lowest position (200) is never sent by a drag; the knob can reach it.
void PanelAudio::onGain(int position) {
    if (position < 0 || position >= R::kGainMax) return;
    // On test kinds where gain does not send, only the stored position changes and the board is
    // not written.
    if (R::gainSends(ActiveTestKind.get())) {
        std::uint8_t mode = 0, level = 0;
        currentMode(mode, level);
        // Setting a gain level by hand clears the automatic-gain bit in the mode written.
        writeMode(static_cast<std::uint8_t>(mode & ~R::kAutoGain), R::gainLevel(position), kSliderTries,
                  true);
    }
    device().modeSelect.setGainPosition(static_cast<std::uint32_t>(position));
}

// Builds on currentMode(), so a second quick click lands on top of a first write the board has not
// reported yet.
void PanelAudio::onModeBit(std::uint8_t bit, bool set) {
    std::uint8_t mode = 0, level = 0;
    currentMode(mode, level);
    mode = static_cast<std::uint8_t>(set ? mode | bit : mode & ~bit);
    writeMode(mode, level, kButtonTries, true);
}

// Only the RF spectrum screen (kind 2) changes the input path; elsewhere the radios go back.
void PanelAudio::onInputPath(std::uint8_t field) {
    std::uint8_t mode = 0, level = 0;
    currentMode(mode, level);
    // Clicking the radio already in use also just redraws, so no write is sent for it.
    if (!R::amFmWritable(ActiveTestKind.get()) || (mode & R::kInputPath) == field) {
        showAmFm();
        return;
    }
    // Only the input-path bits change; the rest of the mode and the level are kept.
    writeMode(static_cast<std::uint8_t>((mode & ~R::kInputPath) | field), level, kButtonTries, true);
}

// The path left keeps the gain the operator set last, even when the board has not reported it yet.
void PanelAudio::onDecode() {
    std::uint8_t mode = 0, level = 0;
    currentMode(mode, level);
    // The pending mode is dropped because the switch is handed mode and level directly and writes
    // the mode itself.
    unreported_.reset();
    const bool digital = decode_.getCheck();
    // The switch writes the source and the mode: a newer write of either leaves its control alone.
    const unsigned number = decodeRequests_.made(), modeNumber = modeRequests_.made();
    requests_.postEach(DecodePathSwitch::partsFrom(device().audioSource, device().modeSelect, mode, level,
                                                   digital, kButtonTries),
                       [this, number, modeNumber](int result) {
                           // A failure redraws the source and the mode controls, each only when no
                           // newer request of its kind exists.
                           if (result == 1) return;
                           if (decodeRequests_.newest(number)) update(EventId::AudioSource);
                           if (modeRequests_.newest(modeNumber)) update(EventId::AnalogModeSelect);
                       });
}

bool PanelAudio::onKnob(int steps) {
    int delta = 0;
    const int kind = ActiveTestKind.get();
    // The knob moves a quarter of its steps; a zero delta or an unusable test kind returns false,
    // leaving the steps unhandled.
    if (!PanelSliderMath::knobDelta(steps, 4, delta) || !R::usable(kind)) return false;
    // Only a focused slider moves, and gain is tried before volume.
    if (gain_.exists() && gain_.hasFocus()) {
        const int position = std::clamp(gain_.getPos() + delta, 0, R::kGainMax);
        gain_.setPos(position);
        if (R::gainSends(kind)) {
            std::uint8_t mode = 0, level = 0;
            currentMode(mode, level);
            // save is false here, unlike onGain; the written mode still clears automatic gain.
            writeMode(static_cast<std::uint8_t>(mode & ~R::kAutoGain), R::gainLevel(position), kSliderTries,
                      false);
        }
        device().modeSelect.setGainPosition(static_cast<std::uint32_t>(position));
        return true;
    }
    if (volume_.exists() && volume_.hasFocus()) {
        const int position = std::clamp(volume_.getPos() + delta, R::kVolumeMinPos, R::kVolumeMaxPos);
        volume_.setPos(position);
        // As with a slider move, a knob step unchecks mute before sending the level.
        mute_.setCheck(false);
        setVolume(R::volumeLevel(position), kSliderTries);
        return true;
    }
    return false;
}
