/*
 * Turns line quantities into what the simulated analog board reports. DMM values become raw words
 * that are capped at each range's over-range word. Echoes and capacitors become complex reflection
 * factors, and each real or imaginary part becomes a sample byte centred on 128. The factory
 * calibration blocks pass the ideal open, short and load reflections through FdrBridge at each
 * point of the range's sweep.
 */
#include "sim/AnalogPhysics.h"

#include "sim/FdrBridge.h"

#include <algorithm>
#include <cmath>

namespace sim {

namespace {

// NaN, infinity or anything at or above limit gives overWord; a negative value rounds from 0,
// because the sign is carried in a separate flag.
std::uint16_t fit(double raw, double limit, std::uint16_t overWord) {
    if (!std::isfinite(raw) || raw >= limit) return overWord;
    return static_cast<std::uint16_t>(std::lround(std::max(raw, 0.0)));
}

} // namespace

AnalogPhysics::DmmWord AnalogPhysics::dmmWord(std::uint8_t function, std::uint8_t range, double value,
                                              bool plusHW, std::uint8_t generation) {
    const double magnitude = std::fabs(value);
    DmmWord w;
    switch (function) {
    case VDC:
    case VAC: {
        // Example: 1.5 V gives 1,500 on range 2 and 15,000 on range 0, while 5 V on range 0 gives
        // 50,000, which is capped to the over-range word 44,000. Only DC readings that are within
        // range keep their sign.
        const double scale = range == 2 ? 1e3 : range == 3 ? 1e2 : 1e4;
        w.raw = fit(magnitude * scale, 44000, 44000);
        w.negative = function == VDC && value < 0 && w.raw != 44000;
        break;
    }
    case IDC:
    case IAC: {
        const double reading = magnitude * 1e4; // the host's value: amperes x 10^4
        // Example: 2 mA is 20 on the host's scale, which gives a raw 78 on older hardware, or 7.8
        // rounded to 8 on plus hardware.
        w.raw = fit(reading * (plusHW ? 0.39 : 3.9), 44000, 44000);
        w.negative = function == IDC && value < 0 && w.raw != 44000;
        break;
    }
    case RES: {
        static constexpr double scale[6] = {100, 10, 1, 0.1, 0.01, 0.001};
        // Ranges above 5 use the last scale. Example: 1,500 ohms gives 1,500 on range 2, while on
        // range 0 it gives 150,000, which is over range.
        w.raw = fit(magnitude * scale[std::min<std::uint8_t>(range, 5)], 42000, 42000);
        break;
    }
    case CAP: {
        const double nanofarads = magnitude * 1e9;
        if (range < 4) {
            static constexpr double scale[4] = {1e4, 1e3, 1e2, 10};
            w.raw = fit(nanofarads * scale[range], 42000, 42000);
        } else if (generation != 0) {
            w.raw = fit(nanofarads, 40000, 40000);
        } else {
            w.raw = fit(nanofarads / 5.0, 8000, 8000); // 8,000 x 5 is the over-range value
        }
        break;
    }
    default:
        break;
    }
    return w;
}

double AnalogPhysics::echoLoss(double hertz, double metres) {
    if (hertz <= 0.0 || metres <= 0.0) return 1.0;
    // Loss in dB over the round trip. Example: at 4 MHz and 500 m it is 0.01 x 2 x 2 x 500 = 20
    // dB, an amplitude factor of 0.1.
    const double db = kLossDbPerMetreAtMHz * std::sqrt(hertz / 1e6) * 2.0 * metres;
    return std::pow(10.0, -db / 20.0);
}

AnalogPhysics::Complex AnalogPhysics::lineGamma(double hertz, double lineOhms,
                                                const std::vector<Echo>& echoes) {
    // Starts from the line's own mismatch against 100 ohms (150 ohms gives 0.2), then adds each
    // echo as a phasor delayed by its round trip at 0.67 c.
    Complex g = (lineOhms - kReferenceOhms) / (lineOhms + kReferenceOhms);
    for (const Echo& e : echoes) {
        const double delay = 2.0 * e.metres / (kVelocityFactor * kLightSpeed);
        g += std::polar(e.rho * echoLoss(hertz, e.metres), -2.0 * M_PI * hertz * delay);
    }
    return g;
}

AnalogPhysics::Complex AnalogPhysics::capacitorGamma(double farads, double hertz) {
    if (farads <= 0.0 || hertz <= 0.0) return {1.0, 0.0}; // no capacitance: an open
    const Complex z(0.0, -1.0 / (2.0 * M_PI * hertz * farads));
    return (z - kReferenceOhms) / (z + kReferenceOhms);
}

std::uint8_t AnalogPhysics::sampleByte(double part) {
    const double v = 128.0 + 100.0 * part;
    // A non-finite part gives 128, the byte for zero reflection.
    if (!std::isfinite(v)) return 128;
    return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

std::vector<std::uint8_t> AnalogPhysics::factoryCalibrationBlock(std::uint8_t index) {
    static constexpr double standard[3] = {1.0, -1.0, 0.0}; // open, short, load
    // Decodes the index: index mod 12 of 6 or more is the Long range, an even index is the real
    // half, and (index mod 6) / 2 picks open, short or load. Example: 9 is the imaginary half of
    // the short on the Long range.
    const bool longRange = (index % 12) >= 6;
    const bool real = index % 2 == 0;
    const double gamma = standard[(index % 6) / 2];
    std::vector<std::uint8_t> block(kCalibrationBlock);
    for (unsigned k = 0; k < kCalibrationBlock; ++k) {
        const double hertz = longRange ? pointHertz(kLongStart, kLongStep, k) : pointHertz(kShortStart, kShortStep, k);
        const Complex m = FdrBridge::reading(gamma, hertz);
        block[k] = sampleByte(real ? m.real() : m.imag());
    }
    return block;
}

} // namespace sim
