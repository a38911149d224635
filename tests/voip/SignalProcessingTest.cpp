// The filter designs and the spectrum against scipy and numpy (the check script), and the edge cases
// the worker relies on.

#include "tests/voip/VoipTestSupport.h"
#include "voip/AudioFilter.h"
#include "voip/SpectrumFFT.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <sstream>

using voip::AudioFilter;
using voip::SpectrumFFT;

namespace {

std::string list(const std::vector<double>& v) {
    std::ostringstream s;
    s.precision(17);
    s << "[";
    for (std::size_t i = 0; i < v.size(); ++i)
        s << (i ? "," : "") << v[i];
    s << "]";
    return s.str();
}

} // namespace

TEST(SignalProcessing, DesignsOutputsAndSpectraMatchScipyAndNumpy) {
    if (!voiptest::have(VORNE_PYTHON3) ||
        voiptest::run(std::string(VORNE_PYTHON3) + " -c 'import numpy, scipy' 2>&1").find("Error") != std::string::npos)
        GTEST_SKIP() << "skipped: python3-numpy and python3-scipy are not installed";
    std::mt19937 random(7);
    std::uniform_real_distribution<float> sample(-1000.0f, 1000.0f);
    std::vector<double> input(200);
    for (double& x : input)
        x = sample(random);
    std::ostringstream json;
    json.precision(17);
    json << "{\"designs\":[";
    bool firstDesign = true;
    for (std::uint32_t type = 0; type <= 6; ++type)
        for (double cutoff : {0.02, 0.125, 0.3})
            for (double gain : {6.0, -4.5})
                for (double q : {0.7071067811865476, 2.5}) {
                    AudioFilter f;
                    f.set(type, cutoff, q, gain);
                    std::vector<double> out;
                    for (double x : input)
                        out.push_back(f.step(static_cast<float>(x)));
                    json << (firstDesign ? "" : ",") << "{\"type\":" << type << ",\"cutoff\":" << cutoff << ",\"q\":" << q
                         << ",\"gain\":" << gain << ",\"a\":" << list({f.a0(), f.a1(), f.a2()})
                         << ",\"b\":" << list({f.b1(), f.b2()}) << ",\"input\":" << list(input)
                         << ",\"output\":" << list(out) << "}";
                    firstDesign = false;
                }
    AudioFilter worker;
    worker.set(AudioFilter::HighPass, 0.125, AudioFilter::kWorkerQ, 3.0);
    json << "],\"worker_highpass\":{\"a\":" << list({worker.a0(), worker.a1(), worker.a2()})
         << ",\"b\":" << list({worker.b1(), worker.b2()}) << "},\"spectra\":[";
    // Clear peaks: arrival trains at 50 and 100 packets per second, a tone in bin 40, and noise.
    std::vector<std::vector<float>> inputs;
    for (int period : {10, 5}) {
        std::vector<float> x(512, 0.0f);
        for (int i = 0; i < 512; i += period)
            x[i] = 500.0f;
        inputs.push_back(x);
    }
    {
        std::vector<float> x(300);
        for (int i = 0; i < 300; ++i)
            x[i] = static_cast<float>(100.0 * std::cos(2 * std::numbers::pi * 40 * i / 512.0) + 3.0);
        inputs.push_back(x);
    }
    bool firstSpectrum = true;
    for (const auto& x : inputs) {
        SpectrumFFT fft;
        fft.transform(x.data(), static_cast<int>(x.size()), 512, 1);
        std::vector<double> mags, in(x.begin(), x.end());
        for (int k = 0; k < 512; ++k)
            mags.push_back(fft.magnitude(k));
        json << (firstSpectrum ? "" : ",") << "{\"size\":512,\"input\":" << list(in) << ",\"magnitudes\":" << list(mags)
             << ",\"peak\":" << fft.peakBin() << ",\"found\":" << (fft.found() ? "true" : "false") << "}";
        firstSpectrum = false;
    }
    json << "]}";
    const auto dir = voiptest::scratch("signal");
    voiptest::writeFile(dir / "dump.json", json.str());
    int status = -1;
    const std::string out = voiptest::run(std::string(VORNE_PYTHON3) + " " VORNE_VOIP_TEST_DIR "/check_signal.py " +
                                              (dir / "dump.json").string() + " 2>&1",
                                          &status);
    EXPECT_EQ(status, 0) << out;
}

TEST(SignalProcessing, WorkerHighPassBlocksConstantsAndPassesNyquist) {
    AudioFilter f;
    f.set(AudioFilter::HighPass, 0.125, AudioFilter::kWorkerQ, 3.0);
    float y = 0;
    for (int i = 0; i < 400; ++i)
        y = f.step(1000.0f);
    EXPECT_NEAR(y, 0.0f, 1e-3);
    f.set(AudioFilter::HighPass, 0.125, AudioFilter::kWorkerQ, 3.0);
    for (int i = 0; i < 400; ++i)
        y = f.step(i % 2 ? -1000.0f : 1000.0f);
    EXPECT_NEAR(std::fabs(y), 1000.0f, 1.0f);
}

TEST(SignalProcessing, UndesignedTypesPassTheirInput) {
    AudioFilter fresh;
    EXPECT_EQ(fresh.type(), 6u);
    EXPECT_EQ(fresh.a0(), 1.0);
    AudioFilter f;
    f.set(9, 0.125, 1.0, 3.0);
    EXPECT_EQ(f.a0(), 1.0);
    EXPECT_EQ(f.a1(), 0.0);
    EXPECT_EQ(f.b2(), 0.0);
    EXPECT_EQ(f.step(123.5f), 123.5f);
}

TEST(SignalProcessing, PeakSearchEdgeCases) {
    SpectrumFFT fft;
    fft.transform(nullptr, 0, 512, 1);
    EXPECT_EQ(fft.peakBin(), 1);
    EXPECT_FALSE(fft.found());
    for (int k = 0; k < 512; ++k)
        EXPECT_EQ(fft.magnitude(k), 0.0f);
    // All the energy in bin 2: nothing beats the reference.
    std::vector<float> x(512);
    for (int i = 0; i < 512; ++i)
        x[i] = static_cast<float>(std::cos(2 * std::numbers::pi * 2 * i / 512.0));
    fft.transform(x.data(), 512, 512, 1);
    EXPECT_FALSE(fft.found());
    EXPECT_EQ(fft.peakBin(), 1);
    // A constant (bins 0 and 1 only) leaves it clear too.
    std::vector<float> dc(512, 1.0f);
    fft.transform(dc.data(), 512, 512, 1);
    EXPECT_FALSE(fft.found());
}

TEST(SignalProcessing, HammingWeightsTheFirstHalfOfAtMost2048Inputs) {
    SpectrumFFT fft;
    std::vector<float> ones(3000, 1.0f);
    ones[2048] = 7.0f;
    fft.applyHamming(ones.data(), 3000);
    const float* w = fft.windowOutput();
    EXPECT_NEAR(w[0], 0.54 - 0.46 * std::cos(2 * std::numbers::pi / 2048), 1e-6);
    EXPECT_NEAR(w[1023], 1.0, 1e-5); // rises to 1 where the unweighted half begins
    EXPECT_EQ(w[1024], 1.0f);
    EXPECT_EQ(w[2047], 1.0f);
    for (int i = 1; i < 1024; ++i)
        ASSERT_GT(w[i], w[i - 1]);
}
