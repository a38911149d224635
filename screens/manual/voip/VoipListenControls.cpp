/*
 * Runs Listen on the VoIP screen and keeps three flags in step: `listening_`, `waveOpen_` and
 * `options_.listen`. onListen first parks the line's wire pair and remembers it, then either turns
 * listening off or restarts the player on the current sink. stopListening raises
 * `options_.playBufferResets` each time, and the next start hands that count to the player as the
 * number of the new listening. restorePair puts back the remembered pair once the screen is left.
 */
#include "screens/manual/voip/VoipListenControls.h"

#include "core/startup/Device.h"
#include "platform/base/AlsaAudioSink.h"
#include "screens/manual/voip/DlgManualVoIPPlus.h"

namespace {
using T = VoipTemplates;
// The combo index chosen is stored as `options_.codec`, so this order is the codec numbering.
constexpr const char* kCodecs[] = {"G.711ulaw", "G.711alaw", "8 bit linear PCM", "16 bit PCM"};
} // namespace

// `sink_` is declared before `player_`, so the sink exists before the player that is built on it.
VoipListenControls::VoipListenControls(DlgManualVoIPPlus& screen, voip::VoipOptions& options)
    : screen_(screen), options_(options), sink_(std::make_unique<plat::AlsaAudioSink>()),
      player_(std::make_unique<voip::ListenPlayer>(*sink_)) {}

void VoipListenControls::bind() {
    pairSaved_ = false;
    savedPrimary_ = savedSecondary_ = 0;
    waveOpen_ = false;
    screen_.attachControl(codecCombo_, T::kCodecComboId);
    codecCombo_.resetContent();
    for (const char* codec : kCodecs)
        codecCombo_.addString(codec);
    codecCombo_.setCurSel(0);
}

// The player holds the sink it was made with, so a new sink needs a new player.
void VoipListenControls::useAudioSink(std::unique_ptr<plat::AudioSink> sink) {
    if (listening_) return;
    player_->stop();
    sink_ = std::move(sink);
    player_ = std::make_unique<voip::ListenPlayer>(*sink_);
}

// The pair is parked on every press, even when not receiving. Only the first pair is saved: with
// 3/4 set, 3/4 is kept and 0/0 sent, and later presses read 0/0 and skip the block.
void VoipListenControls::onListen() {
    if (options_.captureQueued || options_.capturing) {
        screen_.tell("Cannot Listen while Capturing Data.");
        return;
    }
    WirePairSelection& pairs = Device::instance().wirePairs;
    std::uint8_t p = 0, s = 0;
    pairs.getPair(p, s);
    if (p != 0 || s != 0) {
        // The sound comes from the network: the line's input is parked on no pair meanwhile.
        if (!pairSaved_) {
            savedPrimary_ = p;
            savedSecondary_ = s;
            pairSaved_ = true;
        }
        pairs.syncPair(0, 0, screen_.worker(), 0);
    }
    // Without a running receive nothing toggles, but the pair stays parked.
    if (!options_.receiving) return;
    if (listening_) {
        if (waveOpen_) stopListening();
        listening_ = false;
        options_.listen = false;
        screen_.updateControls();
        return;
    }
    // This raises the reset count and stops the player before start reads the count.
    stopListening();
    if (player_->start(options_.playBufferResets.load())) {
        waveOpen_ = true;
        screen_.setControlText(T::kListenId, "Listening");
        listening_ = true;
        options_.listen = true;
    } else {
        waveOpen_ = false;
        listening_ = false;
        options_.listen = false;
    }
    screen_.updateControls();
}

// `listen` is cleared before the count moves, and the play rate goes back to the player's rate.
void VoipListenControls::stopListening() {
    options_.listen = false;
    ++options_.playBufferResets;
    options_.playSampleRate = voip::ListenPlayer::kSampleRate;
    player_->stop();
    waveOpen_ = false;
    screen_.setControlText(T::kListenId, "Listen");
    listening_ = false;
}

// An empty selection (-1) falls back to the first codec. A running listen is restarted so the new
// codec applies.
void VoipListenControls::onCodec() {
    int index = codecCombo_.getCurSel();
    if (index < 0) {
        index = 0;
        codecCombo_.setCurSel(0);
    }
    options_.codec = static_cast<std::uint32_t>(index);
    if (listening_) {
        stopListening();
        onListen();
    }
}

// Without a saved pair nothing is sent, so a second call does nothing.
void VoipListenControls::restorePair() {
    if (!pairSaved_) return;
    Device::instance().wirePairs.syncPair(savedPrimary_, savedSecondary_, screen_.worker(), 0);
    pairSaved_ = false;
    savedPrimary_ = savedSecondary_ = 0;
}
