#pragma once
// Listening to the selected stream on the VoIP analyzer: Listen starts or stops the player on the audio
// sink (never while capturing), the codec choice, and the line's wire pair, parked on no pair while the
// sound comes from the network and put back when the screen is left. UI thread only,
// except `play`, which the worker calls with each payload.

#include "platform/base/AudioSink.h"
#include "platform/gui/ComboBox.h"
#include "voip/ListenPlayer.h"
#include "voip/VoipOptions.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class DlgManualVoIPPlus;

class VoipListenControls {
public:
    VoipListenControls(DlgManualVoIPPlus& screen, voip::VoipOptions& options);

    // onInitDialog: the codec combo, no wire pair parked, no sound open.
    void bind();
    // The sound goes to `sink` from now on (refused while listening).
    void useAudioSink(std::unique_ptr<plat::AudioSink> sink);

    void onListen();
    void stopListening();
    void onCodec();
    // A play buffer to hear, filled for the listening numbered `listening` (the worker's thread).
    void play(const std::uint8_t* bytes, std::size_t length, std::uint32_t listening) {
        player_->play(bytes, length, listening);
    }
    // The wire pair parked by Listen goes back (the screen is left).
    void restorePair();
    // The sound's output closed (the screen goes).
    void closeOutput() { player_->stop(); }

    bool listening() const { return listening_; }
    bool outputOpen() const { return waveOpen_; }

private:
    DlgManualVoIPPlus& screen_;
    voip::VoipOptions& options_;
    std::unique_ptr<plat::AudioSink> sink_;
    std::unique_ptr<voip::ListenPlayer> player_;
    plat::ComboBox codecCombo_;
    bool listening_ = false, waveOpen_ = false;
    std::uint8_t savedPrimary_ = 0, savedSecondary_ = 0;
    bool pairSaved_ = false;
};
