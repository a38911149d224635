#pragma once
// Line audio capture into three rotating 1,024-byte slots. A device thread (the platform's wave-in
// device) records into the queued slots in order from the capture back-end (plat::AudioSource: the
// sound card, else the simulator's line audio), each with when its recording ended by the back-end's
// account; the capture thread measures the recorded slots in the order recorded (level: mean
// |sample - 128|, peak: the largest), hands them to the owner as ready, queues the free slots again
// and calls the callback (context, 1) when new data came. The owner takes ready slots and releases
// them; until it does, they are not recorded into again.
//
// Slot states: 0 free, 1 queued at the device, 2 recorded and measured, 3 ready for the owner.

#include "platform/base/AudioSource.h"
#include "platform/base/Event.h"
#include "platform/base/Thread.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

class WaveInCapture {
public:
    using Callback = void (*)(void* context, int code);
    static constexpr std::size_t kSlots = 3;
    static constexpr std::size_t kBufferSize = 1024;
    static constexpr std::uint32_t kDataMessage = 0x3C0; // a buffer is recorded

    WaveInCapture() = default;
    WaveInCapture(const WaveInCapture&) = delete;
    WaveInCapture& operator=(const WaveInCapture&) = delete;
    virtual ~WaveInCapture();

    // Opens the capture device, 8-bit PCM; 0 on success, else an error code (the device stays closed).
    virtual int open(unsigned sampleRate, bool mono);
    virtual void close();
    virtual void start();
    virtual void stop();
    virtual void setCallback(Callback callback, void* context);
    // The ready slot with the highest sequence number: its number (1-3), data and length 1,024; 0 when none.
    virtual int latestBuffer(const std::uint8_t** data, std::size_t* length);
    // The ready slot with the lowest sequence number (the owner that takes every buffer in order).
    virtual int oldestBuffer(const std::uint8_t** data, std::size_t* length);
    // A ready slot (1-3) becomes free and is queued again.
    virtual void releaseBuffer(int slot);
    virtual std::uint32_t getAverage() const { return level_.load(); }
    virtual std::uint32_t getPeak() const { return peak_.load(); }
    virtual void clearAverage() { level_ = 0; }
    virtual void clearPeak() { peak_ = 0; }
    // Buffers the meters have measured so far: a buffer counted after clearPeak() is in getPeak().
    std::uint64_t buffersMeasured() const { return measured_.load(); }
    // Whether a buffer whose recording ended after `tick` (plat::tickCount) was measured since the
    // start: the buffers are measured in the order recorded, so every buffer the meters measure from
    // then on began after `tick`.
    bool measuredPast(std::uint32_t tick) const;
    // Set (auto reset) each time the meters measured buffers; for the one worker that waits on them.
    plat::Event& measuredEvent() { return measuredEvent_; }
    // The device's notification: the data message sets the buffer-done event.
    virtual void onDeviceMessage(std::uint32_t message);

    bool isOpen() const { return source_ != nullptr; }
    // Measures one buffer as the capture thread does.
    static void measure(const std::uint8_t* data, std::size_t length, std::uint32_t& level,
                        std::uint32_t& peak);

    // Tests: the back-end to use instead of the platform's choice (taken by the next open).
    void useSource(std::unique_ptr<plat::AudioSource> source) { injected_ = std::move(source); }

protected:
    virtual void captureThreadProc();
    // On the capture thread after each buffer measured, before the next is (tests hold it there).
    virtual void onBufferMeasured() {}

private:
    struct Slot {
        int state = 0;
        std::uint32_t sequence = 0;
        bool recorded = false;   // the device's done flag
        std::uint32_t ended = 0; // the tick its recording ended, as the back-end told it
        std::array<std::uint8_t, kBufferSize> data{};
    };
    void deviceThreadProc();
    // Measures the recorded slots, oldest first; whether there was one.
    bool measureRecorded();
    int pick(bool newest, const std::uint8_t** data, std::size_t* length);

    std::unique_ptr<plat::AudioSource> source_;
    std::unique_ptr<plat::AudioSource> injected_;
    unsigned rate_ = 11025;
    unsigned channels_ = 1;
    std::uint32_t counter_ = 0;
    plat::Event stop_{plat::Event::Reset::Manual, true};
    plat::Event done_{plat::Event::Reset::Manual, true};
    plat::Event bufferDone_{plat::Event::Reset::Manual, true};
    plat::Event queued_{plat::Event::Reset::Auto, false}; // to the device: a slot was queued
    plat::Event measuredEvent_{plat::Event::Reset::Auto, false};
    mutable std::mutex mutex_;
    Callback callback_ = nullptr;
    void* context_ = nullptr;
    std::array<Slot, kSlots> slots_{};
    std::atomic<std::uint32_t> level_{0};
    std::atomic<std::uint32_t> peak_{0};
    std::atomic<std::uint64_t> measured_{0};
    std::atomic<std::uint64_t> measuredAtStart_{0};
    std::atomic<std::uint32_t> newestEnd_{0}; // of the newest buffer measured since the start
    std::atomic<bool> deviceRunning_{false};
    plat::Thread capture_;
    plat::Thread device_;
};
