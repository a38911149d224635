#pragma once
// A capture back-end for the line audio: 8-bit unsigned PCM (silence = 128), mono or stereo, at a
// given rate. read() blocks at the device's pace; close() from another thread ends a pending read.
//
// Two back-ends: ALSA (a real sound card, "default" capture device) and the board simulator's line
// audio, a stream socket that carries the PCM of the pair the simulated analog board has selected.
// AudioSourceFactory chooses between them.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace plat {

class AudioSource {
public:
    virtual ~AudioSource() = default;
    // False with lastError() when the device cannot be opened with these settings.
    virtual bool open(unsigned sampleRate, unsigned channels) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // Fills exactly length bytes; false when closed or the device failed.
    virtual bool read(std::uint8_t* data, std::size_t length) = 0;
    virtual const char* name() const = 0;
    const std::string& lastError() const { return error_; }

protected:
    std::string error_;
};

} // namespace plat
