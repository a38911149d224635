#pragma once
// One second-order IIR section (biquad) with seven designs, run in transposed direct form II. The
// capture worker runs the played samples of a stream through a high-pass one when Audio Filter is set.

#include <cstdint>

namespace voip {

class AudioFilter {
public:
    enum Type : std::uint32_t { LowPass = 0, HighPass, BandPass, Notch, Peak, LowShelf, HighShelf };

    // Type 6, a0 = 1, every other coefficient 0, cut-off 0.125, Q 1/sqrt(2), gain 3 dB, zero state: not
    // designed until set() is called.
    AudioFilter() = default;

    // Stores the parameters, clears the state and the coefficients (a0 = 1), then designs. The cut-off
    // is a fraction of the sample rate; the gain is in dB (peak and the shelves).
    void set(std::uint32_t type, double cutOff, double q, double gainDb);
    // Computes the coefficients from type, cut-off, Q and gain; a type above 6 leaves them unchanged.
    void design();
    // One sample in, one out.
    float step(float x);

    std::uint32_t type() const { return type_; }
    double a0() const { return a0_; }
    double a1() const { return a1_; }
    double a2() const { return a2_; }
    double b1() const { return b1_; }
    double b2() const { return b2_; }

    static constexpr double kWorkerCutOff = 0.125;
    static constexpr double kWorkerQ = 0.7071067811865476;
    static constexpr double kWorkerGainDb = 3.0;

private:
    std::uint32_t type_ = HighShelf;
    double a0_ = 1.0, a1_ = 0.0, a2_ = 0.0, b1_ = 0.0, b2_ = 0.0;
    double cutOff_ = kWorkerCutOff;
    double q_ = kWorkerQ;
    double gainDb_ = kWorkerGainDb;
    double z1_ = 0.0, z2_ = 0.0;
};

} // namespace voip
