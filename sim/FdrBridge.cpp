#include "sim/FdrBridge.h"

#include <cmath>

namespace sim {

namespace {

constexpr double kTopHertz = 82e6; // the top of the Short sweep

// exp(-2πi·f·τ): a delay of τ seconds.
std::complex<double> delay(double hertz, double seconds) {
    return std::polar(1.0, -2.0 * M_PI * hertz * seconds);
}

} // namespace

FdrBridge::Complex FdrBridge::leakage(double hertz) {
    return 0.02 + 0.04 * delay(hertz, 7e-9);
}

FdrBridge::Complex FdrBridge::mismatch(double hertz) {
    return 0.06 * delay(hertz, 11e-9) * Complex(0.6, 0.8);
}

FdrBridge::Complex FdrBridge::tracking(double hertz) {
    return (0.92 - 0.12 * hertz / kTopHertz) * delay(hertz, 20e-9);
}

FdrBridge::Complex FdrBridge::reading(Complex gamma, double hertz) {
    return leakage(hertz) + tracking(hertz) * gamma / (1.0 - mismatch(hertz) * gamma);
}

} // namespace sim
