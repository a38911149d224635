/*
 * Builds a packet driver whose single adapter reads a PCAP file through PcapReader. The adapter
 * packs the records into the caller's buffer as 4-byte-aligned capture records. A record that does
 * not fit stays pending in record_ for the next receive. When paced, each record waits until its
 * capture time has elapsed relative to the first record. interrupt wakes any wait and makes later
 * receives fail.
 */
#include "voip/PcapReplayDriver.h"

#include "voip/CaptureRecord.h"
#include "voip/PcapReader.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <vector>

namespace voip {

namespace {

class ReplayAdapter : public plat::PacketAdapter {
public:
    ReplayAdapter(const std::filesystem::path& file, bool paced) : paced_(paced), record_(kReceiveBufferBytes) {
        std::string message;
        // A file that fails to open or load leaves ok_ false, and then every receive returns false
        // at once.
        ok_ = reader_.open(file) && reader_.load(message);
    }

    bool setPromiscuous() override { return ok_; }
    bool setReadTimeout(int ms) override {
        timeoutMs_ = ms;
        return true;
    }
    bool setBufferSize(int) override { return true; }
    bool setNumWrites(int) override { return true; }

    bool receive(std::uint8_t* buffer, std::uint32_t size, std::uint32_t& delivered) override {
        delivered = 0;
        if (interrupted_.load() || !ok_)
            return false;
        const auto started = std::chrono::steady_clock::now();
        for (;;) {
            if (!pending_) {
                std::uint32_t got = 0;
                std::string message;
                // The packet number and message are not used here; End and every error both end
                // the file.
                if (reader_.readRecord(record_.data(), got, 0, message) != PcapReader::Step::Record)
                    return delivered != 0; // the file has ended: deliver what is here, then fail
                pending_ = true;
            }
            const CaptureRecordHeader h = readRecordHeader(record_.data());
            // Rounded up to a multiple of 4: caplen 60 gives 83 & ~3 = 80, and caplen 61 gives 84.
            const std::size_t bytes = (std::size_t(kRecordHeaderBytes) + h.capturedLength + 3) & ~std::size_t{3};
            // The record stays pending and goes first in the next call.
            if (delivered + bytes > size)
                return true;
            if (paced_ && !waitFor(h, started, delivered != 0))
                return delivered != 0 || !interrupted_.load();
            std::memcpy(buffer + delivered, record_.data(), kRecordHeaderBytes + h.capturedLength);
            delivered += static_cast<std::uint32_t>(bytes);
            pending_ = false;
        }
    }

    void interrupt() override {
        {
            std::lock_guard lock(mutex_);
            interrupted_ = true;
        }
        wake_.notify_all();
    }

private:
    // Sleeps until the frame is due; false when the buffer should go now (time-out or interrupt).
    bool waitFor(const CaptureRecordHeader& h, std::chrono::steady_clock::time_point started, bool haveSome) {
        using namespace std::chrono;
        // Capture time in milliseconds, from the record's seconds and microseconds.
        const double t = h.seconds * 1000.0 + h.microseconds / 1000.0;
        if (!haveFirst_) {
            haveFirst_ = true;
            firstMs_ = t;
            firstTick_ = steady_clock::now();
        }
        // Due time is steady-clock time from the first record, offset by that record's recorded
        // gap from the first one.
        const auto due = firstTick_ + microseconds(static_cast<long long>((t - firstMs_) * 1000.0));
        const auto deadline = started + milliseconds(timeoutMs_);
        std::unique_lock lock(mutex_);
        // A buffer that already holds frames goes now rather than waiting beyond the read
        // time-out.
        if (due > deadline && haveSome)
            return false;
        wake_.wait_until(lock, std::min(due, deadline), [&] { return interrupted_.load(); });
        // False when woken by an interrupt or by the deadline before the frame is due.
        return !interrupted_.load() && steady_clock::now() >= due;
    }

    PcapReader reader_;
    bool paced_;
    bool ok_ = false;
    int timeoutMs_ = 1000;
    std::vector<std::uint8_t> record_;
    bool pending_ = false;
    bool haveFirst_ = false;
    double firstMs_ = 0.0;
    std::chrono::steady_clock::time_point firstTick_;
    std::atomic<bool> interrupted_{false};
    std::mutex mutex_;
    std::condition_variable wake_;
};

} // namespace

PcapReplayDriver::PcapReplayDriver(std::filesystem::path file, std::string adapterName, bool paced)
    : file_(std::move(file)), adapterName_(std::move(adapterName)), paced_(paced) {}

bool PcapReplayDriver::adapterNames(char* buffer, std::size_t size) {
    const std::string name = adapterName_ + " (replay)";
    // Two bytes are added for the name's NUL and for a second NUL that ends the list.
    if (name.size() + 2 > size)
        return false;
    std::memcpy(buffer, name.c_str(), name.size() + 1);
    buffer[name.size() + 1] = 0;
    return true;
}

std::unique_ptr<plat::PacketAdapter> PcapReplayDriver::open(const std::string& name) {
    // Prefix match, so both the bare name and the listed "(replay)" form open the adapter.
    if (name.rfind(adapterName_, 0) != 0)
        return nullptr;
    auto adapter = std::make_unique<ReplayAdapter>(file_, paced_);
    return adapter;
}

} // namespace voip
