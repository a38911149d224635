#pragma once
// A play-back device for 8-bit G.711 µ-law mono audio at a given rate. write() never waits for the
// device: bytes that find no room are dropped, as a wave buffer still playing is not refilled.
// stop() ends what is playing at once; close() releases the device. One thread writes while another
// may stop or close.
//
// Two back-ends: ALSA (the "default" play-back device) and a recording sink that keeps every byte
// written (tests, and hosts without sound).

#include <cstddef>
#include <cstdint>
#include <string>

namespace plat {

class AudioSink {
public:
    virtual ~AudioSink() = default;
    // False with lastError() when the device cannot be opened.
    virtual bool open(unsigned sampleRate) = 0;
    virtual void write(const std::uint8_t* bytes, std::size_t length) = 0;
    virtual void stop() = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    const std::string& lastError() const { return error_; }

protected:
    std::string error_;
};

} // namespace plat
