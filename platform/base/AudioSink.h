#pragma once
// A play-back device: the host's sound card stands where the device's loudspeaker is (the line audio
// the instrument hears, a VoIP stream being listened to). write() never holds its caller for long:
// bytes that find no room are dropped, as a wave buffer still playing is not refilled. stop() ends
// what is playing at once; close() releases the device. One thread writes while another may stop or
// close.
//
// Two back-ends: ALSA (the "default" play-back device) and a recording sink that keeps every byte
// written (tests, and hosts without sound).

#include <cstddef>
#include <cstdint>
#include <string>

namespace plat {

struct AudioFormat {
    enum class Encoding {
        Unsigned8, // 8-bit unsigned PCM, silence 128
        MuLaw,     // 8-bit G.711 µ-law, silence 0xFF
    };
    Encoding encoding = Encoding::Unsigned8;
    unsigned sampleRate = 8000;
    unsigned channels = 1;
    unsigned bufferMs = 300; // room the device keeps ahead of what plays
};

class AudioSink {
public:
    virtual ~AudioSink() = default;
    // False with lastError() when the device cannot be opened with this format.
    virtual bool open(const AudioFormat& format) = 0;
    // Plays the bytes; the count taken (less when the device is full).
    virtual std::size_t write(const std::uint8_t* bytes, std::size_t length) = 0;
    virtual void stop() = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    const std::string& lastError() const { return error_; }

protected:
    std::string error_;
};

} // namespace plat
