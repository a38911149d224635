/*
 * Takes the board's RF level reports and keeps the last report's flags, pair and peak. While
 * recording under a matching set-up, it appends each report's levels to a history that getTrace
 * resamples to any screen width. parse runs on the reader thread and shares mutex_ with the
 * screen-side getters, and start, stop and clear switch recording. Each recorded report also
 * updates rings of arrival times.
 */
#include "core/boards/analog/RfLevelHistory.h"

#include "core/boards/analog/RfLevelConfig.h"
#include "core/boards/analog/WirePairSelection.h"
#include "core/codecs/BigEndian.h"
#include "core/comm/FramedComm.h"
#include "platform/base/DeviceClock.h"

#include <algorithm>
#include <chrono>
#include <cstring>

RfLevelHistory::RfLevelHistory(FramedComm& link, RfLevelConfig& config, int board)
    : BoardFeature(link, board), config_(config) {
    listen({kReportCode});
}

RfLevelHistory::~RfLevelHistory() {
    stopListening();
}

int RfLevelHistory::query(std::uint32_t tries, plat::Event* cancel) {
    BoardRequest request = makeRequest(kReportCode, {});
    return request.run(*this, tries, cancel, kTimeoutMs);
}

int RfLevelHistory::parse(std::uint8_t code, std::uint16_t length, const std::uint8_t* data) {
    if (code != kReportCode || length < 5 || length % 2 == 0 || !data) return 0;
    std::uint8_t primary = data[1], secondary = data[2];
    if (!WirePairSelection::fromRelay(primary, secondary)) return 0;
    // Three header bytes, then two bytes per sample: length 7 gives n = 2, with the levels at
    // data[4] and data[6].
    const std::size_t n = (length - 3u) / 2;
    std::uint8_t peak = 0;
    for (std::size_t i = 0; i < n; ++i)
        peak = std::max(peak, data[4 + 2 * i]);
    const Report report{data[0], primary, secondary, peak};

    bool changed = false;
    {
        std::lock_guard lock(mutex_);
        // Only a change of peak, flags or pair notifies observers; an identical report still
        // counts in reportsTaken_.
        if (last_.peak != peak || last_.flags != report.flags || last_.primary != primary ||
            last_.secondary != secondary) {
            last_ = report;
            changed = true;
        }
    }
    reportsTaken_.fetch_add(1); // after last_, so a counted report is the one getLastReport gives
    if (changed) notify(0);

    const RfLevelConfig::Setup setup = config_.get();
    // Levels are kept only when the report's pair is the set-up's and their flags agree in bits 5,
    // 4 and 1 (mask 0x32). The report must also carry kRecorded, and recording must be on.
    if (setup.primary == primary && setup.secondary == secondary &&
        ((setup.flags ^ report.flags) & 0x32) == 0 && (report.flags & RfLevelConfig::kRecorded) &&
        recording()) {
        std::vector<std::uint8_t> levels(n);
        for (std::size_t i = 0; i < n; ++i)
            levels[i] = data[4 + 2 * i];
        append(levels.data(), n);
        recordTimes(data, length, report);
    }
    // Waiters are released by every well-formed report, whether it was recorded or not.
    signalWaiters(0);
    return 1;
}

void RfLevelHistory::append(const std::uint8_t* levels, std::size_t n) {
    std::lock_guard lock(mutex_);
    // The limit on n keeps the shift below in range. count_ + n > 5060 with n at most 1446 means
    // count_ is at least 3614, and after keeping the newest 3614 samples a full 1446 still fits
    // exactly.
    if (!recording_ || n >= kMaxReportSamples) return;
    if (count_ + n > kHistorySize) {
        std::memmove(history_.data(), history_.data() + count_ - kKeptSamples, kKeptSamples);
        count_ = kKeptSamples;
    }
    std::memcpy(history_.data() + count_, levels, n);
    count_ += static_cast<std::uint32_t>(n);
}

std::uint32_t RfLevelHistory::localStamp() {
    const plat::SystemTime local = plat::DeviceClock::instance().getLocalTime();
    // Milliseconds within the current minute, 0 to 59,999; minutes and hours are dropped.
    return static_cast<std::uint32_t>(local.wSecond * 1000 + local.wMilliseconds);
}

void RfLevelHistory::recordTimes(const std::uint8_t* data, std::size_t length, const Report& report) {
    // Stamps are second x 1,000 + millisecond, so an interval across a minute boundary wraps by 60,000.
    const std::uint32_t now = localStamp();
    std::lock_guard lock(mutex_);
    // For example, now 500 after then 59,800 gives (500 + 60000 - 59800) % 60000 = 700 ms.
    const auto since = [now](std::uint32_t then) { return (now + 60000 - then) % 60000; };
    ++reportCount_;
    const std::uint16_t pair = static_cast<std::uint16_t>(report.primary << 8 | report.secondary);
    // recordedPair_ starts at 0xFFFF, so the first recorded report logs a pair change unless its
    // pair also packs to 0xFFFF.
    if (pair != recordedPair_) {
        pairChanges_[pairChangeIndex_] = {
            now, since(lastPairChange_), report.flags, report.primary, report.secondary, reportCount_};
        pairChangeIndex_ = (pairChangeIndex_ + 1) % kPairChangeRing;
        recordedPair_ = pair;
        lastPairChange_ = now;
    }
    ReportTime& r = reports_[reportIndex_];
    r.stamp = now;
    r.sincePrevious = since(lastReport_);
    r.bytes.fill(0);
    // Keeps the first ten bytes of the report, zero-padded when the report is shorter.
    std::memcpy(r.bytes.data(), data, std::min(length, r.bytes.size()));
    intervalSum_ += r.sincePrevious;
    lastReport_ = now;
    reportIndex_ = reportIndex_ + 1 >= kReportRing ? 0 : reportIndex_ + 1;
}

std::uint32_t RfLevelHistory::averageReportInterval() const {
    std::lock_guard lock(mutex_);
    // The first interval is measured from a stamp of 0 and is included in the sum; the result is 0
    // before any report is recorded.
    return reportCount_ ? static_cast<std::uint32_t>(intervalSum_ / reportCount_) : 0;
}

void RfLevelHistory::start() {
    std::lock_guard lock(mutex_);
    last_.peak = 0;
    // Starting drops the old history and peak; stop keeps them, and clear drops them without
    // changing recording.
    count_ = 0;
    recording_ = 1;
}

void RfLevelHistory::stop() {
    std::lock_guard lock(mutex_);
    recording_ = 0;
}

void RfLevelHistory::clear() {
    std::lock_guard lock(mutex_);
    last_.peak = 0;
    count_ = 0;
}

RfLevelHistory::Report RfLevelHistory::getLastReport() const {
    std::lock_guard lock(mutex_);
    return last_;
}

std::uint32_t RfLevelHistory::count() const {
    std::lock_guard lock(mutex_);
    return count_;
}

bool RfLevelHistory::recording() const {
    std::lock_guard lock(mutex_);
    return recording_ != 0;
}

void RfLevelHistory::getTrace(std::uint8_t* out, int width, int seconds) const {
    if (!out || width < 1 || seconds < 1) return;
    std::lock_guard lock(mutex_);
    std::memset(out, 0, static_cast<std::size_t>(width));
    // Samples wanted: for example, 10 s at 83 ms gives 10000 / 83 = 120.
    std::uint64_t n = static_cast<std::uint64_t>(seconds) * 1000 / kSampleMs;
    std::uint64_t z = 0;
    if (n > count_) {
        // Leading zero columns stand for the time not yet recorded. Width 100, n 120 and count_ 60
        // give z = 61 x 100 / 121 = 50, which leaves 50 columns for 60 samples.
        z = (n - count_ + 1) * static_cast<std::uint64_t>(width) / (n + 1);
        n = count_;
    }
    const std::uint64_t w = static_cast<std::uint64_t>(width) - z;
    if (n == 0 || w == 0) return;
    const std::uint8_t* source = history_.data() + (count_ - n);
    std::uint8_t* dest = out + z;
    if (n == w) {
        std::memcpy(dest, source, n);
    } else if (n > w) {
        std::uint64_t from = 0;
        for (std::uint64_t j = 0; j < w; ++j) {
            // Column j takes the maximum of samples from..to; the last column ends at n - 1, so
            // every sample lands in exactly one column.
            const std::uint64_t to = (n - 1) * (j + 1) / w;
            std::uint8_t peak = 0;
            for (std::uint64_t i = from; i <= to; ++i)
                peak = std::max(peak, source[i]);
            dest[j] = peak;
            from = to + 1;
        }
    } else {
        std::uint64_t from = 0;
        for (std::uint64_t i = 0; i < n; ++i) {
            // Sample i fills columns from..to; the last sample ends at column w - 1, so no column
            // is left unfilled.
            const std::uint64_t to = (w - 1) * (i + 1) / n;
            for (std::uint64_t j = from; j <= to; ++j)
                dest[j] = source[i];
            from = to + 1;
        }
    }
}
