#pragma once
// The packet-arrival spectrum: a radix-2 transform in single precision over the arrival histogram, the
// search for its strongest bin (the fundamental) and the Hamming window option.

#include <array>
#include <cstdint>

namespace voip {

class SpectrumFFT {
public:
    static constexpr int kMaxPoints = 2048;

    SpectrumFFT();

    // Loads `size` points (real = input[i] for i < count, else 0; imaginary 0), transforms them in
    // place and finds the peak. `size` is a power of two up to 2,048; sign +1 or -1.
    void transform(const float* input, int count, int size, int sign);
    // Writes the first min(count, 2,048) inputs, the first half weighted, into the window output.
    void applyHamming(const float* input, int count);

    // The stored peak: the strongest of bins 3..size/2 (reference bin 2) minus 1.
    int peakBin() const { return peakBin_; }
    bool found() const { return found_; }
    float real(int bin) const { return work_[2 * bin]; }
    float imag(int bin) const { return work_[2 * bin + 1]; }
    float magnitude(int bin) const;
    const float* windowOutput() const { return window_.data(); }

    // Kept for the caller's fallback text (the previous search's result).
    bool previousFound = false;
    int previousFundamental = 0;

private:
    double pi_;
    double twoPi_;
    int peakBin_ = 1;
    bool found_ = false;
    std::array<float, 2 * kMaxPoints> work_{};
    std::array<float, kMaxPoints> window_{};
};

} // namespace voip
