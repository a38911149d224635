/*
 * Checks AnalogFDR's transform, calibration and trace against a simulated bridge with
 * frequency-dependent error terms. The fixture encodes each real and imaginary part as one byte,
 * 128 + 100·x, over a range's sweep. It feeds the halves by setting FdrMode, calling setRaw, then
 * processResults. Modes 1–3 store the open, short and load standards of the Short range and 5–7
 * those of the Long range, while 0 and 4 measure. A measured trace must peak at the cable end's
 * position with the end's sign. The single-point capacitance, profile impedance, raw-half
 * buffering and the raw dump text each have their own tests.
 */
#include "core/boards/analog/AnalogFDR.h"

#include "core/boards/analog/AnalogSettings.h"
#include "core/boards/analog/FDRSweepConfig.h"
#include "core/boards/analog/FdrCalibrationStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

namespace {

using Complex = AnalogFDR::Complex;
using Half = std::vector<std::uint8_t>;

// A direct O(n²) sum used as the reference transform. Reducing k·m modulo n keeps the angle below
// 2π, which limits rounding at n = 1024. The inverse also divides by n.
std::vector<Complex> naiveDft(bool inverse, const std::vector<Complex>& in) {
    const std::size_t n = in.size();
    std::vector<Complex> out(n);
    const double sign = inverse ? 1.0 : -1.0;
    for (std::size_t m = 0; m < n; ++m) {
        Complex sum;
        for (std::size_t k = 0; k < n; ++k)
            sum += in[k] * std::polar(1.0, sign * 2.0 * M_PI * double(k * m % n) / double(n));
        out[m] = inverse ? sum / double(n) : sum;
    }
    return out;
}

// For example, 0.5 gives 128 + 50 = 178. Parts beyond ±1.28 saturate at 0 or 255.
std::uint8_t encode(double part) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(128.0 + 100.0 * part), 0L, 255L));
}

Half constant(std::uint8_t v) {
    return Half(AnalogFDR::kPoints, v);
}

struct FdrFixture : ::testing::Test {
    FDRSweepConfig sweepConfig;
    AnalogFDR fdr{sweepConfig};

    void SetUp() override { resetGlobals(); }
    void TearDown() override { resetGlobals(); }
    // These settings are shared, so each test starts from the same ranges and no stored
    // capacitance or result.
    void resetGlobals() {
        FdrMode.set(0, 0);
        FdrRawDump.set(0, 0);
        FdrScalarResult.set(-1, 0);
        FdrCapacitancePoint.set(5, 0);
        FdrCapacitance.set(0.0, 0);
        sweepConfig.setShort(1, 4, 1, 10);
        sweepConfig.setLong(1, 1, 3, 10);
    }

    void feed(int mode, const Half& a, const Half& b) {
        FdrMode.set(static_cast<std::uint8_t>(mode), 0);
        fdr.setRaw(a.data(), b.data(), a.size(), 0);
        fdr.processResults();
    }
    // A bridge as a real front end is: M = E00 + E01E10·Γ / (1 − E11·Γ) with terms that turn and fall
    // with frequency, so no term is 0 or 1 and a sign or term mistake in the correction shows.
    static Complex bridge(Complex gamma, double hertz) {
        // A unit phasor delayed by the given time at this frequency.
        const auto turn = [hertz](double seconds) { return std::polar(1.0, -2.0 * M_PI * hertz * seconds); };
        const Complex e00 = 0.05 * turn(9e-9) + 0.03;
        const Complex e11 = 0.08 * turn(13e-9);
        const Complex e01e10 = (0.85 - 0.1 * hertz / 82e6) * turn(25e-9);
        return e00 + e01e10 * gamma / (1.0 - e11 * gamma);
    }
    // The frequency of point k in a range. If the range starts at 1 and steps by 4, point 1 is (1
    // + 4)·20 kHz = 100 kHz.
    double hertzAt(int range, std::size_t k) const {
        const FdrRangeSettings s = range == 0 ? sweepConfig.getShort() : sweepConfig.getLong();
        return (s.start + double(k) * s.step) * AnalogFDR::kStepHz;
    }
    // The raw halves of a reflection (a function of the frequency) over a range's sweep.
    template <typename Gamma>
    void sweep(int range, Gamma gamma, Half& a, Half& b) const {
        a.resize(AnalogFDR::kPoints);
        b.resize(AnalogFDR::kPoints);
        for (std::size_t k = 0; k < AnalogFDR::kPoints; ++k) {
            const double f = hertzAt(range, k);
            const Complex m = bridge(gamma(f), f);
            a[k] = encode(m.real());
            b[k] = encode(m.imag());
        }
    }
    // Standard 1, 2 or 3 (open, short, load) of a range as the bridge reads it.
    void standard(int range, int which, Half& a, Half& b) const {
        // The standards' reflections are +1 for open, −1 for short and 0 for load.
        const double gamma = which == 1 ? 1.0 : which == 2 ? -1.0 : 0.0;
        sweep(range, [gamma](double) { return Complex(gamma); }, a, b);
    }
    void feedStandard(int range, int which) {
        Half a, b;
        standard(range, which, a, b);
        // Modes 1–3 calibrate the Short range; adding 4 gives the Long range.
        feed((range == 0 ? 0 : 4) + which, a, b);
    }
    void calibrate(int range) {
        for (int which = 1; which <= 3; ++which)
            feedStandard(range, which);
    }
    // An end at d metres (reflection rho: + open, - short) behind a cable with a telephone pair's loss
    // (10 dB a kilometre at 1 MHz, growing with the square root of the frequency).
    void endAt(int range, double metres, double rho, Half& a, Half& b) const {
        // The round-trip time at velocity factor 0.67. Loss is 0.01 dB per metre times √(f / 1
        // MHz) over 2d metres, turned into an amplitude by dividing by 20.
        const double tau = 2.0 * metres / (0.67 * 299792458.0);
        sweep(
            range,
            [=](double f) {
                const double loss = std::pow(10.0, -0.01 * std::sqrt(f / 1e6) * 2.0 * metres / 20.0);
                return std::polar(rho * loss, -2.0 * M_PI * f * tau);
            },
            a, b);
    }
    void openEnd(double metres, double rho, Half& a, Half& b) const { endAt(0, metres, rho, a, b); }
    // The trace position of an end: 1024 · step · 20 kHz · 2d / (VF · c).
    double positionOf(int range, double metres) const {
        const FdrRangeSettings s = range == 0 ? sweepConfig.getShort() : sweepConfig.getLong();
        // The same scale the trace uses, so a test can compare peak indices with distances.
        return 1024.0 * s.step * AnalogFDR::kStepHz * 2.0 * metres / (0.67 * 299792458.0);
    }
    std::vector<double> trace80K() const {
        std::size_t n;
        const double* t = fdr.get80KTrace(n);
        return {t, t + n};
    }
    std::vector<double> trace(int range) const {
        std::size_t n;
        const double* t = range == 0 ? fdr.get80KTrace(n) : fdr.get20KTrace(n);
        return {t, t + n};
    }
};

} // namespace

TEST(AnalogFDRTransform, MatchesNaiveDftBothWaysAndInPlace) {
    // Only powers of two are tested here. The tolerance grows with n because rounding builds up
    // over more terms.
    for (std::size_t n : {2u, 8u, 64u, 1024u}) {
        std::vector<Complex> in(n);
        for (std::size_t i = 0; i < n; ++i)
            in[i] = Complex(std::sin(0.37 * i) + 0.1 * i, std::cos(1.3 * i) - 0.05);
        for (bool inverse : {false, true}) {
            const auto expected = naiveDft(inverse, in);
            std::vector<Complex> out(n);
            AnalogFDR::fft(inverse, n, in.data(), out.data());
            std::vector<Complex> inPlace = in;
            AnalogFDR::fft(inverse, n, inPlace.data(), inPlace.data());
            for (std::size_t i = 0; i < n; ++i) {
                EXPECT_NEAR(std::abs(out[i] - expected[i]), 0.0, 1e-9 * n) << n << " " << inverse << " " << i;
                EXPECT_NEAR(std::abs(inPlace[i] - expected[i]), 0.0, 1e-9 * n)
                    << n << " " << inverse << " " << i;
            }
        }
    }
}

TEST(AnalogFDRTransform, SizesThatAreNoPowerOfTwoLeaveTheOutputAlone) {
    for (std::size_t n : {0u, 1u, 1000u, 6u}) {
        // Buffers have at least one element so that n = 0 still passes valid pointers.
        std::vector<Complex> in(std::max<std::size_t>(n, 1), Complex(1, 1));
        std::vector<Complex> out(in.size(), Complex(7, 7));
        AnalogFDR::fft(false, n, in.data(), out.data());
        for (const auto& c : out)
            EXPECT_EQ(c, Complex(7, 7)) << n;
    }
}

TEST_F(FdrFixture, CorrectedSinglePointGivesTheLineCapacitance) {
    calibrate(0);
    // Point 1 of the Short range (100 kHz) on 5 nF, as the bridge reads it.
    const double f = hertzAt(0, 1);
    // A 5 nF reactance at 100 kHz, turned into a reflection against 100 Ω.
    const Complex z(0.0, -1.0 / (2.0 * M_PI * f * 5e-9));
    const Complex m = bridge((z - 100.0) / (z + 100.0), f);
    // The real and imaginary parts arrive separately; kNoSample marks the part that is absent.
    EXPECT_EQ(fdr.correctPoint(encode(m.real()), AnalogFDR::kNoSample, 0), 1);
    EXPECT_EQ(FdrCapacitance.get(), 0.0); // nothing computed from the real part alone
    EXPECT_EQ(fdr.correctPoint(AnalogFDR::kNoSample, encode(m.imag()), 0), 1);
    EXPECT_NEAR(std::fabs(FdrCapacitance.get()), 5.0e-9, 0.1e-9);
    EXPECT_LT(FdrCapacitance.get(), 0.0); // a capacitor's reactance is negative; the DMM takes |C|
    // Feeding the same imaginary part again changes nothing and returns 0.
    EXPECT_EQ(fdr.correctPoint(AnalogFDR::kNoSample, encode(m.imag()), 0), 0); // unchanged
}

TEST_F(FdrFixture, EndsPeakAtTheirPositionWithTheirSignInBothRanges) {
    struct Case {
        int range;
        double metres;
    } cases[] = {{0, 30}, {0, 100}, {0, 300}, {0, 450}, {0, 600},
                 {1, 300}, {1, 715}, {1, 1000}, {1, 1300}, {1, 1525}, {1, 2000}};
    // Both ranges are calibrated first, since an uncalibrated range gives an all-zero trace.
    for (int range : {0, 1})
        calibrate(range);
    for (const Case& c : cases)
        for (double rho : {1.0, -1.0}) {
            SCOPED_TRACE((c.range == 0 ? "Short " : "Long ") + std::to_string(c.metres) + (rho > 0 ? " open" : " short"));
            Half a, b;
            endAt(c.range, c.metres, rho, a, b);
            feed(c.range == 0 ? 0 : 4, a, b);
            const auto t = trace(c.range);
            // The search starts at index 2, leaving the lowest bins out of the peak.
            std::size_t peak = 2;
            for (std::size_t i = 2; i < t.size(); ++i)
                if (std::fabs(t[i]) > std::fabs(t[peak])) peak = i;
            // Within one bin of the position computed from distance.
            EXPECT_NEAR(double(peak), positionOf(c.range, c.metres), 1.0);
            EXPECT_EQ(t[peak] > 0, rho > 0) << t[peak];
            for (double v : t)
                ASSERT_TRUE(std::isfinite(v));
        }
}

TEST_F(FdrFixture, OpenEndPeaksWhereTheDistanceScalePutsIt) {
    calibrate(0);
    Half a, b;
    openEnd(100.0, 0.4, a, b);
    feed(0, a, b);
    const auto trace = trace80K();
    // Index 0 is skipped when looking for the maximum.
    const auto peak = std::max_element(trace.begin() + 1, trace.end()) - trace.begin();
    // 1024 · step · 20 kHz · 2d / (VF · c) = 81.5 for 100 m.
    EXPECT_GE(peak, 81);
    EXPECT_LE(peak, 82);
    EXPECT_GT(trace[std::size_t(peak)], 0.1);
    for (double v : trace)
        EXPECT_TRUE(std::isfinite(v));
}

TEST_F(FdrFixture, UncalibratedRangeGivesAZeroTraceAndBusyStoresNothing) {
    Half a, b;
    openEnd(100.0, 0.4, a, b);
    feed(0, a, b);
    for (double v : trace80K())
        EXPECT_EQ(v, 0.0);

    // Busy: a reset without both halves stores no standard.
    fdr.reset80K();
    // Mode 1 with no halves since the reset leaves the FDR busy and stores no open standard.
    FdrMode.set(1, 0);
    fdr.processResults();
    EXPECT_FALSE(fdr.hasStandard(0, 1));
    EXPECT_TRUE(fdr.isBusy());
}

TEST_F(FdrFixture, StandardThreeFirstComputesTermsOnlyOnceAllArePresent) {
    feedStandard(0, 3);
    EXPECT_TRUE(fdr.hasStandard(0, 3));
    Half a, b;
    openEnd(100.0, 0.4, a, b);
    feedStandard(0, 1);
    feedStandard(0, 2);
    // The error terms are computed only when standard 3 arrives after 1 and 2. Before that every
    // output is 0.
    feed(0, a, b); // terms were never computed: E01E10 = 0 everywhere, no value anywhere
    for (double v : trace80K())
        EXPECT_EQ(v, 0.0);
    feedStandard(0, 3);
    feed(0, a, b);
    const auto trace = trace80K();
    EXPECT_GT(*std::max_element(trace.begin(), trace.end()), 0.1);
}

TEST_F(FdrFixture, ZeroedCalibrationPointNeverPutsNanIntoTheTrace) {
    // The calibration pass zeroes byte 0 of every block: S1[0] = S2[0] = S3[0], E11[0] = 0/0.
    for (int which = 1; which <= 3; ++which) {
        Half a, b;
        standard(0, which, a, b);
        // With byte 0 of every standard equal, E11 at index 0 would come out as 0/0.
        a[0] = b[0] = 0;
        feed(which, a, b);
    }
    // Point 0 is left out of the sweep, so the broken index is not used for the trace.
    sweepConfig.setShort(1, 4, 0, 10); // skip 0, as the debug dialog allows
    Half a, b;
    openEnd(100.0, 0.4, a, b);
    feed(0, a, b);
    const auto trace = trace80K();
    for (double v : trace)
        ASSERT_TRUE(std::isfinite(v));
    const auto peak = std::max_element(trace.begin() + 1, trace.end()) - trace.begin();
    EXPECT_GE(peak, 81);
    EXPECT_LE(peak, 82);

    // The single point at the broken index: no value is over range (infinite), never NaN.
    FdrCapacitancePoint.set(1, 0);
    // Raw 200 maps to point index 50, not to the broken point.
    fdr.correctPoint(200, AnalogFDR::kNoSample, 0);
    fdr.correctPoint(AnalogFDR::kNoSample, 70, 0);
    EXPECT_FALSE(std::isnan(FdrCapacitance.get()));
}

TEST_F(FdrFixture, SinglePointWithoutCalibrationIsNoValueNotNan) {
    fdr.correctPoint(210, AnalogFDR::kNoSample, 0);
    fdr.correctPoint(AnalogFDR::kNoSample, 71, 0);
    // Without calibration the single point reports an infinite value, not NaN.
    EXPECT_TRUE(std::isinf(FdrCapacitance.get()));
}

TEST_F(FdrFixture, SinglePointImaginaryWaitsForItsRealPart) {
    calibrate(0);
    FdrCapacitance.set(-1.0, 0);
    // An imaginary part that comes before any real part stores nothing. The real part then only
    // waits for the next imaginary part.
    EXPECT_EQ(fdr.correctPoint(AnalogFDR::kNoSample, 71, 0), 0); // no real part yet: nothing stored
    EXPECT_EQ(FdrCapacitance.get(), -1.0);
    EXPECT_EQ(fdr.correctPoint(210, AnalogFDR::kNoSample, 0), 1);
    EXPECT_EQ(FdrCapacitance.get(), -1.0);
}

TEST_F(FdrFixture, CapacitancePointIndexNeverBelowOne) {
    // The index is the raw value divided by 4, never below 1: 9 gives 2 and 255 gives 63.
    EXPECT_EQ(AnalogFDR::capacitancePointIndex(0), 1u);
    EXPECT_EQ(AnalogFDR::capacitancePointIndex(1), 1u);
    EXPECT_EQ(AnalogFDR::capacitancePointIndex(4), 1u);
    EXPECT_EQ(AnalogFDR::capacitancePointIndex(5), 1u);
    EXPECT_EQ(AnalogFDR::capacitancePointIndex(9), 2u);
    EXPECT_EQ(AnalogFDR::capacitancePointIndex(255), 63u);
}

TEST_F(FdrFixture, ProfileImpedance) {
    calibrate(0);
    struct {
        double gamma;
        std::int32_t z;
    } cases[] = {{0.0, 100}, {0.3, 185}, {-0.3, 53}, {1.0, 65535}};
    for (const auto& c : cases) {
        // The profile's 128 points are the Short range's first 128, read through the bridge.
        std::vector<std::uint8_t> re(128), im(128);
        for (std::size_t k = 0; k < 128; ++k) {
            const Complex m = bridge(c.gamma, hertzAt(0, k));
            re[k] = encode(m.real());
            im[k] = encode(m.imag());
        }
        fdr.profile(re.data(), nullptr, 128, 0);
        EXPECT_EQ(FdrScalarResult.get(), -1) << "one block alone computes nothing";
        fdr.profile(nullptr, im.data(), 128, 0);
        EXPECT_NEAR(FdrScalarResult.get(), c.z, 1) << c.gamma;
        FdrScalarResult.set(-1, 0);
    }
    const std::vector<std::uint8_t> block(128, 128);
    // A block of 127 points is refused; the profile needs 128.
    EXPECT_EQ(fdr.profile(block.data(), block.data(), 127, 0), 0);
}

TEST_F(FdrFixture, ProfileWithoutCalibrationIsNoValue) {
    const std::vector<std::uint8_t> block(128, 140);
    fdr.profile(block.data(), block.data(), 128, 0);
    EXPECT_EQ(FdrScalarResult.get(), 65535);
}

TEST_F(FdrFixture, HalvesInEitherOrderAndLongHalvesCut) {
    fdr.reset80K();
    std::vector<std::uint8_t> longHalf(1500, 7);
    std::fill(longHalf.begin() + 1024, longHalf.end(), 9);
    // Only the first 1,024 bytes of a 1,500-byte half are kept, so the 9s beyond that are dropped.
    // A 1,023-byte half is refused.
    EXPECT_TRUE(fdr.takeHalf(false, longHalf.data(), longHalf.size()));
    EXPECT_TRUE(fdr.isBusy());
    const Half a = constant(3);
    EXPECT_FALSE(fdr.takeHalf(true, a.data(), 1023));
    EXPECT_TRUE(fdr.takeHalf(true, a.data(), a.size()));
    EXPECT_FALSE(fdr.isBusy());
    std::array<std::uint8_t, 1024> ra, rb;
    fdr.getRawBuffers(ra, rb);
    EXPECT_EQ(ra[1023], 3);
    EXPECT_EQ(rb[1023], 7);

    std::vector<std::uint8_t> shortHalf(512, 5);
    fdr.reset80K();
    // A 512-point setRaw overwrites only the first 512 bytes; index 512 still holds the earlier 3.
    fdr.setRaw(shortHalf.data(), shortHalf.data(), 512, 0);
    fdr.getRawBuffers(ra, rb);
    EXPECT_EQ(ra[511], 5);
    EXPECT_EQ(ra[512], 3);
}

TEST_F(FdrFixture, HalvesOfAnUnconfirmedSweepAreDropped) {
    fdr.reset80K();
    fdr.sweepRequested();
    const Half stale = constant(1);
    // After sweepRequested and before sweepConfirmed, halves are refused.
    EXPECT_FALSE(fdr.takeHalf(true, stale.data(), stale.size())); // late half of the earlier sweep
    fdr.sweepConfirmed();
    const Half a = constant(2), b = constant(4);
    EXPECT_TRUE(fdr.takeHalf(false, b.data(), b.size()));
    EXPECT_TRUE(fdr.isBusy());
    EXPECT_TRUE(fdr.takeHalf(true, a.data(), a.size()));
    std::array<std::uint8_t, 1024> ra, rb;
    fdr.getRawBuffers(ra, rb);
    EXPECT_EQ(ra[0], 2);
    EXPECT_EQ(rb[0], 4);
}

TEST(AnalogFDRDump, OneLinePerPoint) {
    std::array<std::uint8_t, 1024> a{}, b{};
    a[0] = 228;
    b[0] = 128;
    b[1023] = 255;
    const std::string text = AnalogFDR::rawDumpText(a, b);
    // Each point is written as "(a,b)" followed by CRLF, so 1,024 points give 1,024 newlines.
    EXPECT_EQ(text.substr(0, 21), "(228,128)\r\n(0,0)\r\n(0,");
    EXPECT_EQ(text.substr(text.size() - 9), "(0,255)\r\n");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1024);
}
