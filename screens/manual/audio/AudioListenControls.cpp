/*
 * Connects the listening controls that both audio screens share to a screen's dialog items and
 * keeps them in step with the device. bind sets up the controls and lays out the waveform over the
 * level bar. attachObservers and detachObservers hang the views and the screen on the device's
 * models while the screen is shown. update and onCommand each return true when they handled the
 * event or control, so the owning screen can skip its own handling. Switching the path is handed
 * to the screen through the SelectPath callback; the radios are only set again by showSource.
 */
#include "screens/manual/audio/AudioListenControls.h"

#include "core/model/EventIds.h"
#include "core/startup/Device.h"
#include "platform/gui/GuiMessages.h"
#include "resources/dialogs/manual/AudioTemplates.h"
#include "screens/manual/audio/AudioSourceTexts.h"
#include "ui/AppFonts.h"
#include "ui/TestScreenBase.h"

#include <initializer_list>

namespace {

using A = AudioTemplates;

} // namespace

AudioListenControls::AudioListenControls(TestScreenBase& screen, SelectPath selectPath)
    : screen_(screen), selectPath_(std::move(selectPath)) {}

void AudioListenControls::bind() {
    // Each control is attached before fitToCells and the dwell calls below, because fitToCells
    // does nothing while the waveform has no window.
    screen_.attachControl(waveform, A::kWaveformId);
    screen_.attachControl(level, A::kLevelId);
    screen_.attachControl(analog, A::kAnalogId);
    screen_.attachControl(digital, A::kDigitalId);
    screen_.attachControl(dwell, A::kDwellId);
    // The waveform in whole 10-pixel cells plus its border; the level display 25 pixels below the
    // bottom the view had, as wide as the view.
    waveform.fitToCells(level);
    // The source line's font is set here; its text is filled later by showSource.
    screen_.setControlFont(A::kSourceId, AppFonts::tahoma12Bold(), false);
    // The list is emptied first so that a second bind does not add the two entries twice.
    dwell.resetContent();
    dwell.addString("Default");
    dwell.addString("Extended");
    // The list starts on index 0 and the DMM's settling is written as 0 to match. onCommand writes
    // the selected index as the settling value, so the order of the strings is the settling value.
    dwell.setCurSel(0);
    Device::instance().dmm.setSettling(0);
}

void AudioListenControls::attachObservers() {
    Device& d = Device::instance();
    waveform.attachTo(d.audioInput);
    level.attachTo(d.audioInput);
    d.audioSource.attach(&screen_, EventId::AudioSource, 1);
    d.phoneSystems.attach(&screen_, EventId::PhoneSystemTable, 1);
    d.wireMap.attach(&screen_, EventId::WireMap, 1);
}

void AudioListenControls::detachObservers() {
    Device& d = Device::instance();
    waveform.detachFrom(d.audioInput);
    level.detachFrom(d.audioInput);
    d.phoneSystems.detach(&screen_);
    d.wireMap.detach(&screen_);
}

void AudioListenControls::showSource() {
    // Only a source value of 1 counts as digital; any other value shows the analog radio checked.
    const bool isDigital = Device::instance().audioSource.get() == 1;
    if (analog.exists()) analog.setCheck(!isDigital);
    if (digital.exists()) digital.setCheck(isDigital);
    std::string longName, shortName;
    // Both names stay empty when no phone system is installed, so the two texts below leave out
    // their brackets.
    AudioSourceTexts::currentNames(longName, shortName);
    screen_.setControlText(A::kSourceId, AudioSourceTexts::sourceLine(isDigital, longName));
    screen_.setControlText(A::kDigitalId, AudioSourceTexts::digitalRadio(shortName));
}

bool AudioListenControls::update(std::int32_t eventId) {
    // Only these two events are taken here; returning false lets the screen's own switch handle
    // every other event.
    if (eventId != EventId::AudioSource && eventId != EventId::PhoneSystemTable) return false;
    showSource();
    return true;
}

bool AudioListenControls::onCommand(int id, int code) {
    switch (id) {
    case A::kAnalogId:
    case A::kDigitalId:
        // A click only asks for the path; the radios are not set here. Every notification code for
        // these ids still returns true, so the base screen never sees them.
        if (code == plat::BN_CLICKED) selectPath_(id == A::kDigitalId);
        return true;
    case A::kDwellId:
        // A negative selection means nothing is chosen, so no settling is written; otherwise the
        // index becomes the settling byte.
        if (code == plat::CBN_SELCHANGE && dwell.getCurSel() >= 0)
            Device::instance().dmm.setSettling(static_cast<std::uint8_t>(dwell.getCurSel()));
        return true;
    default:
        return false;
    }
}

void AudioListenControls::enablePaths(bool enable) {
    // Both radios are switched together; a radio without a window is skipped.
    for (plat::Window* w : std::initializer_list<plat::Window*>{&analog, &digital})
        if (w->exists()) w->setEnabled(enable);
}

void AudioListenControls::showDwell() {
    // The settling read back is used directly as the list index, the reverse of the mapping in
    // onCommand.
    dwell.setCurSel(Device::instance().dmm.getSettling());
}
