/*
 * Records fixed-size buffers from a platform audio source into kSlots slots on two threads. The
 * device thread fills the oldest queued slot (state 1) and signals bufferDone_. The capture thread
 * then measures recorded slots oldest first (state 2), offers them to the owner (state 3) through
 * the callback, and requeues freed slots (0 to 1) with a rising sequence, waking the device thread
 * through queued_. The owner takes a slot with oldestBuffer or latestBuffer and hands it back with
 * releaseBuffer. All slot state is under mutex_.
 */
#include "core/audio/WaveInCapture.h"

#include "platform/base/AudioSourceFactory.h"
#include "platform/base/DebugOutput.h"

#include <cstdlib>

WaveInCapture::~WaveInCapture() {
    close();
}

void WaveInCapture::measure(const std::uint8_t* data, std::size_t length, std::uint32_t& level,
                            std::uint32_t& peak) {
    std::uint32_t sum = 0, top = 0;
    for (std::size_t i = 0; i < length; ++i) {
        // Samples are unsigned 8-bit around 128: level is the mean distance from 128 and peak the
        // largest. For bytes 128, 138, 118 the distances are 0, 10, 10, so level is 20/3 = 6 and
        // peak is 10.
        const auto d = static_cast<std::uint32_t>(std::abs(static_cast<int>(data[i]) - 128));
        sum += d;
        if (d > top) top = d;
    }
    level = length ? sum / static_cast<std::uint32_t>(length) : 0;
    peak = top;
}

int WaveInCapture::open(unsigned sampleRate, bool mono) {
    close();
    rate_ = sampleRate;
    channels_ = mono ? 1 : 2;
    std::unique_ptr<plat::AudioSource> source =
        injected_ ? std::move(injected_) : plat::AudioSourceFactory::choose(rate_, channels_);
    plat::debugRaw("Devices = %d\r\n", source ? 1 : 0);
    if (source && !source->isOpen() && !source->open(rate_, channels_)) source.reset();
    if (!source) {
        plat::debugRaw("waveInOpen: %d.\r\n", 2);
        return 2; // no device
    }
    plat::debugRaw("Opened %s\r\n", source->name());
    source_ = std::move(source);
    return 0;
}

void WaveInCapture::close() {
    stop();
    if (source_) source_->close();
    source_.reset();
}

void WaveInCapture::setCallback(Callback callback, void* context) {
    std::lock_guard lock(mutex_);
    callback_ = callback;
    context_ = context;
}

void WaveInCapture::start() {
    stop();
    if (!source_) {
        plat::debugRaw("waveInStart:%d.\r\n", 5);
        return;
    }
    if (!source_->isOpen() && !source_->open(rate_, channels_)) {
        plat::debugRaw("waveInStart:%d.\r\n", 5);
        return;
    }
    // Taking the count now makes measuredPast false until a buffer is measured in this run.
    measuredAtStart_ = measured_.load(); // no buffer measured since the start yet
    deviceRunning_ = true;
    if (!device_.create([this] { deviceThreadProc(); })) {
        deviceRunning_ = false;
        plat::debugRaw("waveInStart:%d.\r\n", 5);
        return;
    }
    device_.resume();
    // Wakes the capture thread's first pass, which queues all slots (stop() left them free), so
    // the device thread has somewhere to record.
    bufferDone_.set();
    if (!capture_.create([this] { captureThreadProc(); }, 0x10000)) {
        plat::debugRaw("CreateThread: %d.\r\n", 8);
        return;
    }
    // stop_ is still set from the stop() at the top; it is cleared before capture_.resume().
    stop_.reset();
    done_.reset();
    capture_.resume();
    done_.wait(100);
}

void WaveInCapture::stop() {
    // The capture thread is stopped first, so no callback fires while the device thread is torn
    // down. The slots and the sequence counter are cleared last, so the next start() begins with
    // every slot free.
    stop_.set();
    if (capture_.joinable()) {
        done_.wait(3000);
        capture_.join();
    }
    if (device_.joinable()) {
        deviceRunning_ = false;
        if (source_) source_->close(); // ends a pending read; start() opens it again
        queued_.set();
        device_.join();
    }
    std::lock_guard lock(mutex_);
    counter_ = 0;
    slots_ = {};
}

void WaveInCapture::onDeviceMessage(std::uint32_t message) {
    if (message == kDataMessage) bufferDone_.set();
}

// The wave-in device: records into the queued slots, oldest queueing first.
void WaveInCapture::deviceThreadProc() {
    std::array<std::uint8_t, kBufferSize> chunk{};
    while (deviceRunning_) {
        int next = -1;
        {
            std::lock_guard lock(mutex_);
            for (int i = 0; i < static_cast<int>(kSlots); ++i)
                if (slots_[i].state == 1 && !slots_[i].recorded &&
                    (next < 0 || slots_[i].sequence < slots_[next].sequence))
                    next = i;
        }
        if (next < 0) {
            queued_.wait(100); // out of buffers: the owner has not released any
            continue;
        }
        std::uint32_t ended = 0;
        // ended is the source's tick for the end of this chunk, kept with the slot for
        // measuredPast.
        if (!source_->read(chunk.data(), chunk.size(), ended)) {
            if (deviceRunning_) queued_.wait(100);
            continue;
        }
        {
            std::lock_guard lock(mutex_);
            // stop() may have cleared the slots during the read; the chunk is then dropped.
            if (slots_[next].state != 1) continue;
            slots_[next].data = chunk;
            slots_[next].recorded = true;
            slots_[next].ended = ended;
        }
        onDeviceMessage(kDataMessage);
    }
}

// Oldest first, so that once a buffer's end is seen every buffer recorded before it is in the meters:
// a waiter that resets them then never gets an older buffer's peak after the reset.
bool WaveInCapture::measureRecorded() {
    bool any = false;
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            Slot* oldest = nullptr;
            for (Slot& s : slots_)
                if (s.state == 1 && s.recorded && (!oldest || s.sequence < oldest->sequence)) oldest = &s;
            if (!oldest) return any;
            // The first buffer of a run always sets newestEnd_; later ones set it only when their
            // end is newer by signed difference, which survives the tick wrapping: from
            // 0xFFFFFFF0, an end of 0x10 is 0x20 later.
            std::uint32_t level = 0, peak = 0;
            measure(oldest->data.data(), oldest->data.size(), level, peak);
            level_ = level;
            peak_ = peak;
            // The end before the count: a waiter that sees the count sees this end or a later one.
            if (measured_.load() == measuredAtStart_.load() ||
                static_cast<std::int32_t>(oldest->ended - newestEnd_.load()) > 0)
                newestEnd_ = oldest->ended;
            ++measured_;
            oldest->state = 2;
        }
        any = true;
        onBufferMeasured();
    }
}

bool WaveInCapture::measuredPast(std::uint32_t tick) const {
    // The count first: the end read after it is that buffer's or a newer one's.
    return measured_.load() != measuredAtStart_.load() &&
           static_cast<std::int32_t>(newestEnd_.load() - tick) > 0;
}

void WaveInCapture::captureThreadProc() {
    while (!stop_.isSet()) {
        // Index 0 is stop_. A 5 s time-out also runs a pass.
        if (plat::Event::waitAny(&stop_, &bufferDone_, 5000) == 0) break;
        // Reset before measuring, so a buffer that finishes during the pass sets it again and is
        // not missed.
        bufferDone_.reset();
        if (measureRecorded()) measuredEvent_.set();
        if (stop_.isSet()) break;
        bool fresh = false;
        Callback callback = nullptr;
        void* context = nullptr;
        {
            std::lock_guard lock(mutex_);
            for (Slot& s : slots_)
                if (s.state == 2) {
                    s.state = 3;
                    fresh = true;
                }
            for (Slot& s : slots_)
                if (s.state == 0) {
                    s.state = 1;
                    s.recorded = false;
                    s.sequence = ++counter_;
                }
            callback = callback_;
            context = context_;
        }
        queued_.set();
        // Called after the lock is released, because the callback AudioInput installs calls
        // oldestBuffer and releaseBuffer, which take mutex_.
        if (fresh && callback) callback(context, 1);
    }
    done_.set();
}

int WaveInCapture::pick(bool newest, const std::uint8_t** data, std::size_t* length) {
    std::lock_guard lock(mutex_);
    int best = -1;
    for (int i = 0; i < static_cast<int>(kSlots); ++i) {
        if (slots_[i].state != 3) continue;
        if (best < 0 || (newest ? slots_[i].sequence > slots_[best].sequence
                                : slots_[i].sequence < slots_[best].sequence))
            best = i;
    }
    if (data) *data = best < 0 ? nullptr : slots_[best].data.data();
    if (length) *length = best < 0 ? 0 : kBufferSize;
    // Returns a 1-based slot number, or 0 when no slot is ready. The length is always the whole
    // slot.
    return best + 1;
}

int WaveInCapture::latestBuffer(const std::uint8_t** data, std::size_t* length) {
    return pick(true, data, length);
}

int WaveInCapture::oldestBuffer(const std::uint8_t** data, std::size_t* length) {
    return pick(false, data, length);
}

void WaveInCapture::releaseBuffer(int slot) {
    if (slot < 1 || slot > static_cast<int>(kSlots)) return;
    {
        std::lock_guard lock(mutex_);
        // A slot the owner does not hold (already released, or cleared by stop()) is left alone.
        if (slots_[slot - 1].state != 3) return;
        slots_[slot - 1].state = 0;
    }
    // Wakes the capture thread, so the freed slot is queued again without waiting for the next
    // recorded buffer.
    bufferDone_.set();
}
