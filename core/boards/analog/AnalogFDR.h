#pragma once
// The FDR model: the two raw halves of a sweep result (real and imaginary bytes per point), the three
// calibration standards and the error terms of each range, and the results computed from them: the
// 512-point 80K and 20K traces, the single-point capacitance and the average impedance of a profile.
//
// Raw halves arrive on the link's reader thread; resets, reads and processing come from workers. The
// halves and the state words are guarded by one lock; processing works on a copy taken under it.

#include "core/model/Observable.h"

#include <array>
#include <complex>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class FDRSweepConfig;

class AnalogFDR : public Observable {
public:
    using Complex = std::complex<double>;
    static constexpr std::size_t kPoints = 1024;
    static constexpr std::size_t kTracePoints = 512;
    static constexpr std::size_t kProfilePoints = 128;
    static constexpr std::uint16_t kNoSample = 65535;
    // One frequency-step number in Hz, and 2π times it.
    static constexpr double kStepHz = 20000.0;
    static constexpr double kTwoPiStep = 125663.70614359173;

    // The sweep settings say at which frequencies a trace's points were taken.
    explicit AnalogFDR(const FDRSweepConfig& sweepConfig);
    ~AnalogFDR() override;

    // Copies up to 1,024 bytes into each half given and sets its flag; when both flags are set, busy
    // and both flags become 0. Notifies when asked and anything was stored.
    void setRaw(const std::uint8_t* halfA, const std::uint8_t* halfB, std::size_t length, int notify);
    // A raw half from a reply (first = real parts); 1,024 bytes or more, the first 1,024 kept.
    // Returns whether it was taken (not while the newest sweep is still unconfirmed).
    bool takeHalf(bool first, const std::uint8_t* data, std::size_t length);

    // Copies of the raw halves, taken under the lock.
    void getRawBuffers(std::array<std::uint8_t, kPoints>& halfA,
                       std::array<std::uint8_t, kPoints>& halfB) const;
    // The traces (512 values each); written by processResults on the caller's thread.
    const double* get80KTrace(std::size_t& count) const;
    const double* get20KTrace(std::size_t& count) const;
    bool isBusy() const;

    void reset80K();
    void reset20K();
    // FdrScalarResult = -1 and the two profile blocks forgotten.
    void resetScalar();
    // Forgets every stored standard (a new calibration image is being loaded).
    void resetCalibration();
    bool hasStandard(int range, int standard) const; // range 0 = 80K, 1 = 20K; standard 1-3

    // Sweep results carry no identity: a new sweep closes the gate until the board has echoed its set-up,
    // so a late result of an earlier sweep or pair is dropped instead of being combined with the new one.
    void sweepRequested();
    void sweepConfirmed();
    bool acceptsResults() const;

    // Stores a standard or builds a trace from the complete raw result, as FdrMode says.
    void processResults();

    // Radix-2 transform of n complex values (n a power of two, at least 2; else nothing happens).
    // in and out may be the same array. The inverse divides by n.
    static void fft(bool inverse, std::size_t n, const Complex* in, Complex* out);

    // Single-point correction: the FDR capacitance from a sample (65,535 = part not given).
    int correctPoint(std::uint16_t real, std::uint16_t imaginary, int notify);
    // The capacitance of the last single-point correction since clearCapacitance(), in farads: the
    // result of this model's own sweep, which the DMM's capacitance measurement waits for.
    void clearCapacitance();
    std::optional<double> capacitance() const;
    // Average impedance from the two 128-byte blocks (either may be null); length must be 128.
    int profile(const std::uint8_t* first, const std::uint8_t* second, std::size_t length, int notify);

    // The index of the single capacitance point: (FdrCapacitancePoint - 1) / 4, at least 1 so the sweep
    // start never wraps below the range and index 0 (usually skipped) is never used.
    static std::size_t capacitancePointIndex(std::uint8_t point);

    // The lines of a raw dump: "(%d,%d)\r\n" per point.
    static std::string rawDumpText(const std::array<std::uint8_t, kPoints>& halfA,
                                   const std::array<std::uint8_t, kPoints>& halfB);

private:
    struct Range;
    Range& rangeFor(int range);
    void storeStandard(int range, int standard, const std::vector<Complex>& m);
    void buildTrace(int range, const std::vector<Complex>& m);
    static Complex correct(const Range& r, std::size_t i, Complex m, bool& ok);
    // "\kzo\FDR%08X_80K.txt" or "_20K.txt" with the current raw result.
    void writeRawDump(int range);

    const FDRSweepConfig& sweepConfig_;
    mutable std::mutex mutex_;
    std::array<std::uint8_t, kPoints> halfA_{};
    std::array<std::uint8_t, kPoints> halfB_{};
    std::array<std::uint8_t, kProfilePoints> profileA_{};
    std::array<std::uint8_t, kProfilePoints> profileB_{};
    std::uint32_t busy_ = 0;
    std::uint32_t haveA_ = 0;
    std::uint32_t haveB_ = 0;
    std::uint32_t profileBusy_ = 0;
    std::uint32_t haveProfileA_ = 0;
    std::uint32_t haveProfileB_ = 0;
    bool resultsAccepted_ = true;

    std::unique_ptr<Range> ranges_[2];
    std::vector<Complex> corrected_; // work areas of the trace
    std::vector<Complex> transform_;
    std::vector<Complex> measured_;
    std::array<double, kTracePoints> trace80K_{};
    std::array<double, kTracePoints> trace20K_{};
    std::uint16_t sampleReal_ = kNoSample;
    std::uint16_t sampleImag_ = kNoSample;
    std::optional<double> capacitance_; // guarded by mutex_
};
