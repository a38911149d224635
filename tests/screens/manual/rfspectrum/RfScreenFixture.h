/*
 * Sets up a test fixture that runs the manual RF spectrum screen on the simulator, on hardware
 * version G with the option lock and trace drawing off. Tests use its helpers to read a pair's
 * spectrum from the shared manual results, select a pair, type a frequency and open the rf.VRN
 * job; restore() turns compare mode off after each test.
 */
#pragma once
// The manual RF spectrum screen over the in-process simulator (ScreenOnSimulator; the simulator's default
// line: a 7,000 kHz carrier on 1-2, a 27,125 kHz one on 4-5), on pair 1-2 with the ranges at their start.

#include "tests/screens/support/RfSpectrumStart.h"
#include "tests/screens/support/ScreenOnSimulator.h"

#include "jobdb/ManualResults.h"
#include "screens/manual/rfspectrum/DlgManualRFSpectrum.h"
#include "ui/ShellValues.h"

#include <string>

namespace rfscreen_test {

using Results = jobdb::ManualResults;

class RfScreenTest : public screentest::ScreenOnSimulator<DlgManualRFSpectrum> {
protected:
    void onSimulatorStarted() override { sim.analogRf().setBlockGapMs(5, 15); }
    void prepare(Device& d) override {
        d.wirePairs.applyHardwareVersion('G');
        // Setup fails the test unless the mode select accepts this mode and returns 1.
        ASSERT_EQ(d.modeSelect.setMode(0x02, 7, 5, nullptr), 1);
        ShellSettings& s = ShellSettings::instance();
        s.optionLock.set(0, 0);
        s.traceDrawing.set(0, 0);
        screentest::startRanges();
        manualSettings(d, 1, 2);
    }
    void restore() override { ShellSettings::instance().compareMode.set(0, 0); }

    // Maps the wires to their natural pair index and copies that pair's spectrum record out of the
    // chosen result set; the index stays 0 if the mapping does not set it.
    static Results::RfSpectrumRecord record(Results::Set set, int a, int b) {
        int natural = 0;
        WireMap::wiresToNaturalPair(a, b, &natural);
        return Results::global().read(set, [&](const Results::Parts& p) {
            return p.rfSpectrum[static_cast<std::size_t>(natural)];
        });
    }
    // Sets the pair in the fixture's own pairs, in the device's wire pairs and on the screen, so
    // the run and the tests' expectations name the same pair.
    void selectPair(int a, int b) {
        pairs.primary = static_cast<std::uint8_t>(a);
        pairs.secondary = static_cast<std::uint8_t>(b);
        Device::instance().wirePairs.setPair(static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b), 1);
        screen->selectPair(static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b));
    }
    void type(const std::string& text) { screentest::typeFrequency(*screen, text); }
    void openJob() { ScreenOnSimulator::openJob("rf.VRN"); }
};

} // namespace rfscreen_test
