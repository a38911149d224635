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
    // The factory standards: open (228, 128), short (28, 128), load (128, 128): corrected value = Γ.
    void calibrateIdeally(int range) {
        const int base = range == 0 ? 0 : 4;
        feed(base + 1, constant(228), constant(128));
        feed(base + 2, constant(28), constant(128));
        feed(base + 3, constant(128), constant(128));
    }
    // Γ(k) of an open end at d metres seen through the Short range settings.
    void openEnd(double metres, double rho, Half& a, Half& b) const {
        const FdrRangeSettings s = sweepConfig.getShort();
        const double tau = 2.0 * metres / (0.67 * 299792458.0);
        a.resize(AnalogFDR::kPoints);
        b.resize(AnalogFDR::kPoints);
        for (std::size_t k = 0; k < AnalogFDR::kPoints; ++k) {
            const double f = (s.start + double(k) * s.step) * AnalogFDR::kStepHz;
            const Complex g = std::polar(rho, -2.0 * M_PI * f * tau);
            a[k] = encode(g.real());
            b[k] = encode(g.imag());
        }
    }
    std::vector<double> trace80K() const {
        std::size_t n;
        const double* t = fdr.get80KTrace(n);
        return {t, t + n};
    }
};

} // namespace

TEST(AnalogFDRTransform, MatchesNaiveDftBothWaysAndInPlace) {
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
        std::vector<Complex> in(std::max<std::size_t>(n, 1), Complex(1, 1));
        std::vector<Complex> out(in.size(), Complex(7, 7));
        AnalogFDR::fft(false, n, in.data(), out.data());
        for (const auto& c : out)
            EXPECT_EQ(c, Complex(7, 7)) << n;
    }
}

TEST_F(FdrFixture, IdealStandardsCorrectToTheReflectionItself) {
    calibrateIdeally(0);
    // A single point at index 1 whose raw value encodes Γ: the capacitance from the corrected value is that
    // of the line the simulator models: 5 nF at 100 kHz gives the bytes (210, 71).
    EXPECT_EQ(fdr.correctPoint(210, AnalogFDR::kNoSample, 0), 1);
    EXPECT_EQ(FdrCapacitance.get(), 0.0); // nothing computed from the real part alone
    EXPECT_EQ(fdr.correctPoint(AnalogFDR::kNoSample, 71, 0), 1);
    EXPECT_NEAR(std::fabs(FdrCapacitance.get()), 5.0e-9, 0.05e-9);
    EXPECT_LT(FdrCapacitance.get(), 0.0); // a capacitor's reactance is negative; the DMM takes |C|
    EXPECT_EQ(fdr.correctPoint(AnalogFDR::kNoSample, 71, 0), 0); // unchanged
}

TEST_F(FdrFixture, OpenEndPeaksWhereTheDistanceScalePutsIt) {
    calibrateIdeally(0);
    Half a, b;
    openEnd(100.0, 0.4, a, b);
    feed(0, a, b);
    const auto trace = trace80K();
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
    FdrMode.set(1, 0);
    fdr.processResults();
    EXPECT_FALSE(fdr.hasStandard(0, 1));
    EXPECT_TRUE(fdr.isBusy());
}

TEST_F(FdrFixture, StandardThreeFirstComputesTermsOnlyOnceAllArePresent) {
    feed(3, constant(128), constant(128));
    EXPECT_TRUE(fdr.hasStandard(0, 3));
    Half a, b;
    openEnd(100.0, 0.4, a, b);
    feed(1, constant(228), constant(128));
    feed(2, constant(28), constant(128));
    feed(0, a, b); // terms were never computed: E01E10 = 0 everywhere, no value anywhere
    for (double v : trace80K())
        EXPECT_EQ(v, 0.0);
    feed(3, constant(128), constant(128));
    feed(0, a, b);
    const auto trace = trace80K();
    EXPECT_GT(*std::max_element(trace.begin(), trace.end()), 0.1);
}

TEST_F(FdrFixture, ZeroedCalibrationPointNeverPutsNanIntoTheTrace) {
    // The calibration pass zeroes byte 0 of every block: S1[0] = S2[0] = S3[0], E11[0] = 0/0.
    Half open = constant(228), shortS = constant(28), load = constant(128), imag = constant(128);
    Half imag0 = imag;
    open[0] = shortS[0] = load[0] = 0;
    imag0[0] = 0;
    feed(1, open, imag0);
    feed(2, shortS, imag0);
    feed(3, load, imag0);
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
    fdr.correctPoint(200, AnalogFDR::kNoSample, 0);
    fdr.correctPoint(AnalogFDR::kNoSample, 70, 0);
    EXPECT_FALSE(std::isnan(FdrCapacitance.get()));
}

TEST_F(FdrFixture, SinglePointWithoutCalibrationIsNoValueNotNan) {
    fdr.correctPoint(210, AnalogFDR::kNoSample, 0);
    fdr.correctPoint(AnalogFDR::kNoSample, 71, 0);
    EXPECT_TRUE(std::isinf(FdrCapacitance.get()));
}

TEST_F(FdrFixture, SinglePointImaginaryWaitsForItsRealPart) {
    calibrateIdeally(0);
    FdrCapacitance.set(-1.0, 0);
    EXPECT_EQ(fdr.correctPoint(AnalogFDR::kNoSample, 71, 0), 0); // no real part yet: nothing stored
    EXPECT_EQ(FdrCapacitance.get(), -1.0);
    EXPECT_EQ(fdr.correctPoint(210, AnalogFDR::kNoSample, 0), 1);
    EXPECT_EQ(FdrCapacitance.get(), -1.0);
}

TEST_F(FdrFixture, CapacitancePointIndexNeverBelowOne) {
    EXPECT_EQ(AnalogFDR::capacitancePointIndex(0), 1u);
    EXPECT_EQ(AnalogFDR::capacitancePointIndex(1), 1u);
    EXPECT_EQ(AnalogFDR::capacitancePointIndex(4), 1u);
    EXPECT_EQ(AnalogFDR::capacitancePointIndex(5), 1u);
    EXPECT_EQ(AnalogFDR::capacitancePointIndex(9), 2u);
    EXPECT_EQ(AnalogFDR::capacitancePointIndex(255), 63u);
}

TEST_F(FdrFixture, ProfileImpedance) {
    calibrateIdeally(0);
    struct {
        double gamma;
        std::int32_t z;
    } cases[] = {{0.0, 100}, {0.3, 185}, {-0.3, 53}, {1.0, 65535}};
    for (const auto& c : cases) {
        const std::vector<std::uint8_t> re(128, encode(c.gamma)), im(128, 128);
        fdr.profile(re.data(), nullptr, 128, 0);
        EXPECT_EQ(FdrScalarResult.get(), -1) << "one block alone computes nothing";
        fdr.profile(nullptr, im.data(), 128, 0);
        EXPECT_NEAR(FdrScalarResult.get(), c.z, 1) << c.gamma;
        FdrScalarResult.set(-1, 0);
    }
    const std::vector<std::uint8_t> block(128, 128);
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
    fdr.setRaw(shortHalf.data(), shortHalf.data(), 512, 0);
    fdr.getRawBuffers(ra, rb);
    EXPECT_EQ(ra[511], 5);
    EXPECT_EQ(ra[512], 3);
}

TEST_F(FdrFixture, HalvesOfAnUnconfirmedSweepAreDropped) {
    fdr.reset80K();
    fdr.sweepRequested();
    const Half stale = constant(1);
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
    EXPECT_EQ(text.substr(0, 21), "(228,128)\r\n(0,0)\r\n(0,");
    EXPECT_EQ(text.substr(text.size() - 9), "(0,255)\r\n");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1024);
}
