#pragma once
// A playback end for the line audio: 8-bit unsigned PCM (silence = 128) at a given rate. The host's
// speaker stands where the device's loudspeaker is: what the instrument hears on the line is played.
// write() never holds its caller for long: what the device has no room for is dropped.

#include <cstddef>
#include <cstdint>
#include <string>

namespace plat {

class AudioSink {
public:
    virtual ~AudioSink() = default;
    // False with lastError() when the device cannot be opened with these settings.
    virtual bool open(unsigned sampleRate, unsigned channels) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // Plays the bytes; the count taken (less when the device is full).
    virtual std::size_t write(const std::uint8_t* data, std::size_t length) = 0;
    virtual const char* name() const = 0;
    const std::string& lastError() const { return error_; }

protected:
    std::string error_;
};

} // namespace plat
