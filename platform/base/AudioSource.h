#pragma once
// A capture back-end for the line audio: 8-bit unsigned PCM (silence = 128), mono or stereo, at a
// given rate. read() blocks at the device's pace; close() from another thread ends a pending read.
// Each read says when its recording ended, by the device's own account rather than by when the reader
// got the data: a reader held up after the device's last sample must not make it look later.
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
    // Fills exactly length bytes; false when closed or the device failed. `endTick` (plat::tickCount's
    // scale) is when the recording of the last of them ended: never later than when the first sample
    // of the next read was recorded, an earlier bound where the device cannot tell exactly.
    virtual bool read(std::uint8_t* data, std::size_t length, std::uint32_t& endTick) = 0;
    virtual const char* name() const = 0;
    const std::string& lastError() const { return error_; }

protected:
    std::string error_;
};

} // namespace plat
