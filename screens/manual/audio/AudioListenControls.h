#pragma once
// What both audio screens share round listening: the live waveform and level, the Analog and Digital
// radios with the source line above them (the installed phone system's names), the dwell list
// ("Default", "Extended": the DMM's settling), their commands and the observers they need while the
// screen is shown. The controls have the manual audio screen's ids, which the sequence one shares.
// UI thread only.

#include "platform/gui/ComboBox.h"
#include "platform/gui/RadioButton.h"
#include "screens/manual/audio/AudioLevelBar.h"
#include "screens/manual/audio/AudioWaveformView.h"

#include <cstdint>
#include <functional>

class TestScreenBase;

class AudioListenControls {
public:
    // The chosen path: false analog, true digital.
    using SelectPath = std::function<void(bool digital)>;

    AudioListenControls(TestScreenBase& screen, SelectPath selectPath);

    // onInitDialog: the controls bound, the waveform in whole cells above the level, the source line's
    // font, the dwell list at "Default" with the DMM's settling.
    void bind();
    // The waveform and the level follow the audio input; the screen is told of the audio source, the
    // phone systems and the wire map. Detaching leaves the audio source to the screen.
    void attachObservers();
    void detachObservers();
    // The radios as the speaker's source stands and the texts with the phone system's names.
    void showSource();
    // The audio source and phone-system events; false for any other event.
    bool update(std::int32_t eventId);
    // The radios, then the dwell list; false for any other control.
    bool onCommand(int id, int code);
    void enablePaths(bool enable);
    // The dwell list showing the DMM's settling.
    void showDwell();

    AudioWaveformView waveform;
    AudioLevelBar level;
    plat::RadioButton analog;
    plat::RadioButton digital;
    plat::ComboBox dwell;

private:
    TestScreenBase& screen_;
    SelectPath selectPath_;
};
