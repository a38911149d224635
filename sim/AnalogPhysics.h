#pragma once
// What the simulated analog board measures, computed from line values: the raw DMM words of each
// function and range, the FDR's reflection samples, and the factory FDR calibration blocks. Written
// from the board's side of the protocol only; shares nothing with the host's decoding.

#include <complex>
#include <cstdint>
#include <vector>

namespace sim {

class AnalogPhysics {
public:
    using Complex = std::complex<double>;

    static constexpr double kStepHz = 20000.0; // one FDR frequency-step number
    static constexpr double kVelocityFactor = 0.67;
    static constexpr double kLightSpeed = 299792458.0;
    static constexpr double kReferenceOhms = 100.0; // the FDR's reference impedance
    static constexpr std::size_t kCalibrationBlock = 1024;
    // The cable's loss: dB per metre at 1 MHz, growing with the square root of the frequency (the skin
    // effect of a 0.6 mm telephone pair: about 10 dB per kilometre at 1 MHz).
    static constexpr double kLossDbPerMetreAtMHz = 0.01;

    // DMM function codes as they travel in the function byte.
    enum Function : std::uint8_t { VDC = 0, VAC = 8, RES = 16, CAP = 24, IDC = 32, IAC = 40 };

    struct DmmWord {
        std::uint16_t raw = 0;
        bool negative = false;
    };
    // The raw word for a quantity (volts, ohms, farads, amperes) on a function and range; values that
    // do not fit the range give the range's over-range word. plusHW: the newer current scale;
    // generation 0 reports capacitance range 4 in fifths.
    static DmmWord dmmWord(std::uint8_t function, std::uint8_t range, double value, bool plusHW,
                           std::uint8_t generation);

    // One echo on a pair: distance in metres and reflection factor (+ open, - short).
    struct Echo {
        double metres = 0;
        double rho = 0;
    };
    // The part of an echo's amplitude left after the way out to `metres` and back at a frequency.
    static double echoLoss(double hertz, double metres);
    // Reflection seen at a frequency: the mismatch of the line's own impedance plus the delayed echoes,
    // each weakened by the cable's loss over its way there and back.
    static Complex lineGamma(double hertz, double lineOhms, const std::vector<Echo>& echoes);
    // Reflection of a capacitor against the reference impedance.
    static Complex capacitorGamma(double farads, double hertz);
    // A sample byte of one part of a reflection: 128 + 100 x, clamped to a byte.
    static std::uint8_t sampleByte(double part);
    // Frequency of sweep point k.
    static double pointHertz(unsigned start, unsigned step, unsigned k) {
        return (start + double(k) * step) * kStepHz;
    }

    // The sweeps the factory calibration was taken with: blocks 0-5 the Short range (start 1, step 4),
    // blocks 6-11 the Long range (start 1, step 1).
    static constexpr unsigned kShortStart = 1, kShortStep = 4, kLongStart = 1, kLongStep = 1;
    // Factory calibration block 0-11: pairs of (real, imaginary) halves of the open (+1), short (-1) and
    // load (0) as the board's bridge (FdrBridge) reads them over the range's sweep, without noise.
    static std::vector<std::uint8_t> factoryCalibrationBlock(std::uint8_t index);
};

} // namespace sim
