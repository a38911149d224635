#pragma once
// The RF level reports (reply 55): the peak of the last report and, while recording, a history of one
// level byte per sample (samples 83 ms apart) from which the screens draw a time trace of any width.
// Diagnostic rings of report times are kept for diagnosis only.

#include "core/comm/AnalogPbxComm.h"
#include "core/feature/BoardFeature.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>

class RfLevelConfig;

class RfLevelHistory : public BoardFeature {
public:
    // The analog board's time-out per try.
    static constexpr std::uint32_t kTimeoutMs = 400;
    static constexpr std::uint8_t kReportCode = 55;
    static constexpr std::size_t kHistorySize = 5060;
    // Kept when the history runs full: 300 s of samples.
    static constexpr std::size_t kKeptSamples = 3614;
    static constexpr std::uint32_t kSampleMs = 83;
    // A report with this many samples or more is not recorded.
    static constexpr std::size_t kMaxReportSamples = 1447;
    static constexpr std::size_t kPairChangeRing = 9;
    static constexpr std::size_t kReportRing = 999;

    struct Report {
        std::uint8_t flags = 0, primary = 0, secondary = 0, peak = 0;
    };
    struct PairChange {
        std::uint32_t stamp = 0, sincePrevious = 0;
        std::uint8_t flags = 0, primary = 0, secondary = 0;
        std::uint32_t reports = 0;
    };
    struct ReportTime {
        std::uint32_t stamp = 0, sincePrevious = 0;
        std::array<std::uint8_t, 10> bytes{};
    };

    RfLevelHistory(FramedComm& link, RfLevelConfig& config, int board = AnalogPbxComm::kAnalogBoard);
    ~RfLevelHistory() override;

    // Data length at least 5 and odd: flags, relays, then samples of 2 bytes (the level is the second).
    int parse(std::uint8_t code, std::uint16_t length, const std::uint8_t* data) override;
    int query(std::uint32_t tries, plat::Event* cancel);

    void start();
    void stop();
    void clear();
    Report getLastReport() const;
    std::uint32_t count() const;
    // Reports taken since the program started: a measurement knows whether one came while it waited.
    std::uint32_t reportsTaken() const { return reportsTaken_.load(); }
    bool recording() const;
    // Fills width bytes with the last `seconds` of history: compressed by group maxima, stretched by
    // repetition, led by zeros for the time not yet recorded.
    void getTrace(std::uint8_t* out, int width, int seconds) const;
    // Appends levels as a recorded report does (only while recording and below 1,447 levels).
    void append(const std::uint8_t* levels, std::size_t n);

    // Average interval of the reports seen (diagnostics).
    std::uint32_t averageReportInterval() const;

private:
    void recordTimes(const std::uint8_t* data, std::size_t length, const Report& report);
    static std::uint32_t localStamp();

    RfLevelConfig& config_;
    mutable std::mutex mutex_;
    Report last_;
    std::array<std::uint8_t, kHistorySize> history_{};
    std::uint32_t count_ = 0;
    std::uint32_t recording_ = 0;
    std::atomic<std::uint32_t> reportsTaken_{0};

    // Diagnostics, written on the reader thread.
    std::array<PairChange, kPairChangeRing> pairChanges_{};
    std::size_t pairChangeIndex_ = 0;
    std::uint16_t recordedPair_ = 0xFFFF;
    std::uint32_t lastPairChange_ = 0;
    std::array<ReportTime, kReportRing> reports_{};
    std::size_t reportIndex_ = 0;
    std::uint32_t reportCount_ = 0;
    std::uint32_t lastReport_ = 0;
    std::uint64_t intervalSum_ = 0;
};
