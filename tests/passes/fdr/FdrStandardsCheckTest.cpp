/*
 * Checks FdrStandardsCheck::check on calibration stores whose open, short and load blocks are
 * built in two ways, and expects its Verdict to hold Fault::None exactly when the standards are
 * plausible. The first test writes closed-form readings from a bridge error model as bytes through
 * blocksOf and byteOf. The second reads each standard through the simulator's FdrBridge at each
 * point's frequency, adds noise, samples the result with AnalogPhysics::sampleByte and then also
 * checks refusalText. Both lay the blocks out the same way and call check with 1 and 3.
 */
#include "passes/fdr/FdrStandardsCheck.h"

#include "sim/AnalogPhysics.h"
#include "sim/FdrBridge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>
#include <random>

namespace {

using Block = FdrCalibrationStore::Block;
using Complex = std::complex<double>;
// The reading of each standard (0 open, 1 short, 2 load) at a point of a range.
using Reading = std::function<Complex(int standard, int range, std::size_t point)>;

// Maps one part of a reading to a byte centred on 128 at 100 counts per unit, rounded and clamped
// to 0..255: 0.9 gives 218, -1.28 gives 0, and 1.5 would give 278 and is kept at 255. The bounds
// are long to match lround's type, since std::clamp needs a single type.
std::uint8_t byteOf(double part) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(128.0 + 100.0 * part), 0L, 255L));
}

// Each range (0, 1) and standard gets two blocks, real then imaginary, at range * 6 + standard *
// 2, so the Long range's load goes to blocks 10 and 11. The reading is asked for point 0 as well,
// but point 0 of every block is written as 0.
std::vector<Block> blocksOf(const Reading& reading) {
    std::vector<Block> blocks(FdrCalibrationStore::kBlocks);
    for (int range = 0; range < 2; ++range)
        for (int standard = 0; standard < 3; ++standard)
            for (std::size_t i = 0; i < FdrCalibrationStore::kBlockSize; ++i) {
                const Complex m = reading(standard, range, i);
                const std::size_t first = static_cast<std::size_t>(range * 6 + standard * 2);
                blocks[first][i] = i == 0 ? 0 : byteOf(m.real());
                blocks[first + 1][i] = i == 0 ? 0 : byteOf(m.imag());
            }
    return blocks;
}

// A bridge that turns and loses a little with frequency, reading Γ.
Complex bridge(Complex gamma, std::size_t point) {
    // The reading is e00 + e01e10 Γ / (1 - e11 Γ), with the phase turning by -0.02 rad a point and
    // the tracking term falling by 0.0002 a point. At point 0 a load reads 0.04, an open 0.04 +
    // 0.9 / 0.93 ≈ 1.008 and a short 0.04 - 0.9 / 1.07 ≈ -0.801, which are bytes 132, 229 and 48.
    const Complex turn = std::polar(1.0, -0.02 * double(point));
    const Complex e00 = 0.04 * turn, e11 = 0.07 * turn * turn, e01e10 = (0.9 - 0.0002 * double(point)) * turn;
    return e00 + e01e10 * gamma / (1.0 - e11 * gamma);
}

// The ideal Γ of each standard, indexed as in Reading.
const double kStandard[3] = {1.0, -1.0, 0.0};

} // namespace

TEST(FdrStandardsCheck, TheLoadPassesALineInItsPlaceDoesNot) {
    const struct {
        const char* what;
        Reading reading;
        bool plausible;
    } cases[] = {
        {"the load through a real bridge", [](int s, int, std::size_t i) { return bridge(kStandard[s], i); }, true},
        {"a few bad points", [](int s, int, std::size_t i) { return i % 20 == 7 ? Complex(0.0) : bridge(kStandard[s], i); },
         true},
        // The load left out: 1-8 is a 180-ohm pair, 1-1 a short, 4-5 a matched pair with an echo at 200 m.
        {"the line instead of the load",
         [](int s, int, std::size_t i) {
             // Open and short stay near their ideal values, while the load's place holds a
             // reflection of magnitude 0.6 whose phase turns 0.5 rad a point.
             const Complex g = s == 0 ? Complex(0.286) : s == 1 ? Complex(-1.0) : 0.6 * std::polar(1.0, -0.5 * double(i));
             return bridge(g, i);
         },
         false},
        {"open pairs everywhere", [](int, int, std::size_t i) { return bridge(1.0, i); }, false},
        {"a board that sent nothing", [](int, int, std::size_t) { return Complex(-1.28, -1.28); }, false},
        {"no load in the Long range only",
         [](int s, int range, std::size_t i) { return bridge(range == 1 && s == 2 ? 1.0 : kStandard[s], i); }, false},
    };
    // A zero reading every 20th point, starting at point 7, still passes. -1.28 in both parts
    // gives byte 0 everywhere, a store of zeros. The last case spoils only the blocks of range 1.
    for (const auto& c : cases) {
        const FdrStandardsCheck::Verdict verdict = FdrStandardsCheck::check(blocksOf(c.reading), 1, 3);
        EXPECT_EQ(verdict.fault == FdrStandardsCheck::Fault::None, c.plausible)
            << c.what << ": " << verdict.why;
    }
    // In the layout above, six blocks hold only range 0's three standards, and the check must
    // answer NoLoad for such a store.
    EXPECT_EQ(FdrStandardsCheck::check(std::vector<Block>(6), 1, 3).fault, FdrStandardsCheck::Fault::NoLoad)
        << "six blocks only";
}

// The standards as the simulator's bridge reads them, with its noise of 0.005 a part: in each standard's
// place what the row puts there; a refusal tells the operator what to fix.
TEST(FdrStandardsCheck, ARefusalNamesWhatTheOperatorMustFix) {
    using sim::AnalogPhysics;
    using Fault = FdrStandardsCheck::Fault;
    // line gives a standard whose Γ at each frequency comes from lineGamma for a single segment of
    // the given metres; fixed gives the same Γ at every frequency.
    const auto line = [](double metres) {
        return [metres](double hertz) { return AnalogPhysics::lineGamma(hertz, 100.0, {{metres, 1.0}}); };
    };
    const auto fixed = [](double gamma) { return [gamma](double) { return Complex(gamma); }; };
    using Standard = std::function<Complex(double)>;
    const struct {
        const char* what;
        Standard open, shorted, inLoadsPlace;
        Fault fault;
        const char* text;
    } cases[] = {
        {"the load", fixed(1.0), fixed(-1.0), fixed(0.0), Fault::None, nullptr},
        {"a matched line open at 500 m", fixed(1.0), fixed(-1.0), line(500.0), Fault::NoLoad,
         "Calibration load not found.  Previous calibration kept."},
        {"a matched line open at 1,000 m", fixed(1.0), fixed(-1.0), line(1000.0), Fault::NoLoad,
         "Calibration load not found.  Previous calibration kept."},
        {"nothing in the load's place", fixed(1.0), fixed(-1.0), fixed(1.0), Fault::NoLoad,
         "Calibration load not found.  Previous calibration kept."},
        {"a short where the open belongs", fixed(-1.0), fixed(-1.0), fixed(0.0), Fault::ShortForOpen,
         "Short found in place of the open.  Previous calibration kept."},
        {"open and short exchanged", fixed(-1.0), fixed(1.0), fixed(0.0), Fault::Exchanged,
         "Open and short exchanged.  Previous calibration kept."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Seeded again for each case, so every case sees the same noise sequence and the verdicts
        // repeat from run to run.
        std::mt19937 noise(44);
        std::normal_distribution<double> part(0.0, 0.005);
        std::vector<Block> blocks(FdrCalibrationStore::kBlocks);
        for (int range = 0; range < 2; ++range) {
            // Each range has its own start and step; pointHertz turns a point index into the
            // frequency at which the placed standard is read. Point 0 is skipped, so its bytes
            // stay as constructed.
            const unsigned start = range == 0 ? AnalogPhysics::kShortStart : AnalogPhysics::kLongStart;
            const unsigned step = range == 0 ? AnalogPhysics::kShortStep : AnalogPhysics::kLongStep;
            for (int standard = 0; standard < 3; ++standard)
                for (std::size_t i = 1; i < FdrCalibrationStore::kBlockSize; ++i) {
                    const double hertz = AnalogPhysics::pointHertz(start, step, static_cast<unsigned>(i));
                    const Standard& placed = standard == 0   ? c.open
                                             : standard == 1 ? c.shorted
                                                             : c.inLoadsPlace;
                    const Complex m =
                        sim::FdrBridge::reading(placed(hertz), hertz) + Complex(part(noise), part(noise));
                    const std::size_t first = static_cast<std::size_t>(range * 6 + standard * 2);
                    blocks[first][i] = AnalogPhysics::sampleByte(m.real());
                    blocks[first + 1][i] = AnalogPhysics::sampleByte(m.imag());
                }
        }
        const FdrStandardsCheck::Verdict verdict = FdrStandardsCheck::check(blocks, 1, 3);
        EXPECT_EQ(verdict.fault, c.fault) << verdict.why;
        // The load case has no text, so refusalText is checked only for the refusals.
        if (c.text) EXPECT_STREQ(FdrStandardsCheck::refusalText(verdict.fault), c.text);
    }
}
