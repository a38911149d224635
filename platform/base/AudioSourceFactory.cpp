/*
 * Picks a line-audio back-end on each call: the ALSA card is tried first unless tests have barred
 * it, and the simulator's socket is the fall-back. The socket path and the bar are process-wide
 * settings read on every call to choose(), so they must be set before it.
 */
#include "platform/base/AudioSourceFactory.h"

#include "platform/base/AlsaAudioSource.h"
#include "platform/base/DebugOutput.h"
#include "platform/base/SimAudioSource.h"

#include <atomic>
#include <cstdlib>
#include <mutex>

namespace plat {

namespace {
std::mutex g_mutex;
std::string g_simulatorPath;
// Atomic because choose() reads it without taking g_mutex.
std::atomic<bool> g_soundCardAllowed{true};
std::once_flag g_fallbackNoted;
} // namespace

void AudioSourceFactory::setSimulatorPath(const std::string& path) {
    std::lock_guard lock(g_mutex);
    g_simulatorPath = path;
}

std::string AudioSourceFactory::simulatorPath() {
    std::lock_guard lock(g_mutex);
    if (!g_simulatorPath.empty()) return g_simulatorPath;
    const char* env = std::getenv("VORNE_SIM_AUDIO");
    return env ? env : "";
}

void AudioSourceFactory::setSoundCardAllowed(bool allowed) {
    g_soundCardAllowed = allowed;
}

std::unique_ptr<AudioSource> AudioSourceFactory::choose(unsigned sampleRate, unsigned channels) {
    std::string why = "not used";
    if (g_soundCardAllowed) {
        auto card = std::make_unique<AlsaAudioSource>();
        if (card->open(sampleRate, channels)) return card;
        why = card->lastError();
    }
    auto feed = std::make_unique<SimAudioSource>(simulatorPath());
    // Logged once per process, with the first fall-back's reason: the card's open error, or "not
    // used" when the card was barred.
    std::call_once(g_fallbackNoted, [&] {
        logAlways("AudioSourceFactory::choose", "no sound card (%s): line audio from the simulator (%s)",
                  why.c_str(), simulatorPath().empty() ? "no socket set" : simulatorPath().c_str());
    });
    if (feed->open(sampleRate, channels)) return feed;
    return nullptr;
}

} // namespace plat
