/*
 * Designs biquad coefficients by the bilinear transform with a pre-warped cut-off, and filters one
 * sample at a time. set() must come before use of a new design: it clears the two state values and
 * resets the coefficients to pass-through, so an unknown type leaves y = x. step() subtracts the b
 * coefficients, so they are stored with the sign of the denominator.
 */
#include "voip/AudioFilter.h"

#include <cmath>
#include <numbers>

namespace voip {

void AudioFilter::set(std::uint32_t type, double cutOff, double q, double gainDb) {
    type_ = type;
    cutOff_ = cutOff;
    q_ = q;
    gainDb_ = gainDb;
    z1_ = z2_ = 0.0;
    a0_ = 1.0;
    a1_ = a2_ = b1_ = b2_ = 0.0;
    design();
}

void AudioFilter::design() {
    // With the worker's cut-off of 0.125, k = tan(pi/8) ≈ 0.4142 and kk ≈ 0.1716.
    const double k = std::tan(std::numbers::pi * cutOff_);
    // The worker's 3 dB gives v = 10^0.15 ≈ 1.413; the sign of the gain only chooses the branch.
    const double v = std::pow(10.0, std::fabs(gainDb_) / 20.0);
    const double kk = k * k;
    const double sqrt2 = std::numbers::sqrt2;
    const double sqrt2v = std::sqrt(2.0 * v);
    double norm = 0.0;
    switch (type_) {
    case LowPass:
        norm = 1.0 / (1.0 + k / q_ + kk);
        a0_ = kk * norm;
        a1_ = 2.0 * a0_;
        a2_ = a0_;
        b1_ = 2.0 * (kk - 1.0) * norm;
        b2_ = (1.0 - k / q_ + kk) * norm;
        break;
    case HighPass:
        norm = 1.0 / (1.0 + k / q_ + kk);
        // With the worker's values (k/q ≈ 0.5858), norm ≈ 0.569 and a = 0.569, -1.138, 0.569.
        // These sum to zero, so a constant input dies out; b1 ≈ -0.943 and b2 ≈ 0.333.
        a0_ = norm;
        a1_ = -2.0 * a0_;
        a2_ = a0_;
        b1_ = 2.0 * (kk - 1.0) * norm;
        b2_ = (1.0 - k / q_ + kk) * norm;
        break;
    case BandPass:
        norm = 1.0 / (1.0 + k / q_ + kk);
        a0_ = k / q_ * norm;
        a1_ = 0.0;
        a2_ = -a0_;
        b1_ = 2.0 * (kk - 1.0) * norm;
        b2_ = (1.0 - k / q_ + kk) * norm;
        break;
    case Notch:
        norm = 1.0 / (1.0 + k / q_ + kk);
        a0_ = (1.0 + kk) * norm;
        a1_ = 2.0 * (kk - 1.0) * norm;
        a2_ = a0_;
        b1_ = a1_;
        b2_ = (1.0 - k / q_ + kk) * norm;
        break;
    case Peak:
        // A cut of -g dB is the exact inverse of a boost of +g dB: the two branches swap numerator
        // and denominator.
        if (gainDb_ >= 0.0) {
            norm = 1.0 / (1.0 + k / q_ + kk);
            a0_ = (1.0 + v * k / q_ + kk) * norm;
            a1_ = 2.0 * (kk - 1.0) * norm;
            a2_ = (1.0 - v * k / q_ + kk) * norm;
            b1_ = a1_;
            b2_ = (1.0 - k / q_ + kk) * norm;
        } else {
            norm = 1.0 / (1.0 + v * k / q_ + kk);
            a0_ = (1.0 + k / q_ + kk) * norm;
            a1_ = 2.0 * (kk - 1.0) * norm;
            a2_ = (1.0 - k / q_ + kk) * norm;
            b1_ = a1_;
            b2_ = (1.0 - v * k / q_ + kk) * norm;
        }
        break;
    case LowShelf:
        if (gainDb_ >= 0.0) {
            norm = 1.0 / (1.0 + sqrt2 * k + kk);
            a0_ = (1.0 + sqrt2v * k + v * kk) * norm;
            a1_ = 2.0 * (v * kk - 1.0) * norm;
            a2_ = (1.0 - sqrt2v * k + v * kk) * norm;
            b1_ = 2.0 * (kk - 1.0) * norm;
            b2_ = (1.0 - sqrt2 * k + kk) * norm;
        } else {
            norm = 1.0 / (1.0 + sqrt2v * k + v * kk);
            a0_ = (1.0 + sqrt2 * k + kk) * norm;
            a1_ = 2.0 * (kk - 1.0) * norm;
            a2_ = (1.0 - sqrt2 * k + kk) * norm;
            b1_ = 2.0 * (v * kk - 1.0) * norm;
            b2_ = (1.0 - sqrt2v * k + v * kk) * norm;
        }
        break;
    case HighShelf:
        if (gainDb_ >= 0.0) {
            norm = 1.0 / (1.0 + sqrt2 * k + kk);
            a0_ = (v + sqrt2v * k + kk) * norm;
            a1_ = 2.0 * (kk - v) * norm;
            a2_ = (v - sqrt2v * k + kk) * norm;
            b1_ = 2.0 * (kk - 1.0) * norm;
            b2_ = (1.0 - sqrt2 * k + kk) * norm;
        } else {
            norm = 1.0 / (v + sqrt2v * k + kk);
            a0_ = (1.0 + sqrt2 * k + kk) * norm;
            a1_ = 2.0 * (kk - 1.0) * norm;
            a2_ = (1.0 - sqrt2 * k + kk) * norm;
            b1_ = 2.0 * (kk - v) * norm;
            b2_ = (v - sqrt2v * k + kk) * norm;
        }
        break;
    default:
        break;
    }
}

float AudioFilter::step(float x) {
    const double in = x;
    // Transposed direct form II: the output comes from the input and z1, then both states are
    // updated with this input and output.
    const double y = a0_ * in + z1_;
    z1_ = a1_ * in + z2_ - b1_ * y;
    z2_ = a2_ * in - b2_ * y;
    return static_cast<float>(y);
}

} // namespace voip
