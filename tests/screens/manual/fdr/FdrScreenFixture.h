#pragma once
// The manual FDR screen over the in-process simulator (ScreenOnSimulator), on pair 4-5 with the FDR view
// at its start, and the FDR records, the calibration and a job of the test's own.

#include "tests/screens/support/ScreenOnSimulator.h"

#include "core/boards/analog/AnalogSettings.h"
#include "jobdb/ManualResults.h"
#include "passes/fdr/FdrViewSettings.h"
#include "screens/manual/fdr/DlgManualFDR.h"
#include "ui/ShellValues.h"

#include <string>

namespace fdrscreen_test {

using Results = jobdb::ManualResults;

class FdrScreenTest : public screentest::ScreenOnSimulator<DlgManualFDR> {
protected:
    void onSimulatorStarted() override {
        // Long enough for the set-up's echo to reach the host first, as from the board.
        sim.analogInstruments().setResultDelayMs(60);
    }
    void prepare(Device& d) override {
        d.wirePairs.applyHardwareVersion('G');
        FdrMode.set(0, 0);
        ASSERT_EQ(d.modeSelect.setMode(0x02, 7, 5, nullptr), 1);
        ShellSettings& s = ShellSettings::instance();
        s.fdrCalibrationMode.set(0, 0);
        s.traceDrawing.set(0, 0);
        FdrViewSettings& v = FdrViewSettings::instance();
        v.distanceRange.set(0, 0);
        v.shortView.setAll(0, 127, 255, 0);
        v.longView.setAll(0, 127, 255, 0);
        manualSettings(d, 4, 5);
    }
    void restore() override {
        ShellSettings::instance().compareMode.set(0, 0);
        ShellSettings::instance().fdrCalibrationMode.set(0, 0);
        FdrMode.set(0, 0);
    }

    // The calibration pass, with the calibration load plugged in, to its end.
    void calibrate() {
        std::string why;
        ASSERT_TRUE(sim.command("calibration-load in", why)) << why;
        ShellSettings::instance().fdrCalibrationMode.set(1, 1);
        guitest::pumpFor(20);
        clickStart();
        ASSERT_TRUE(waitIdle());
        ASSERT_TRUE(sim.command("calibration-load out", why)) << why;
    }
    static Results::FdrRecord record(Results::Set set, int a, int b) {
        int natural = 0;
        WireMap::wiresToNaturalPair(a, b, &natural);
        return Results::global().read(set, [&](const Results::Parts& p) { return p.fdr[static_cast<std::size_t>(natural)]; });
    }
    static FdrWindow window() { return FdrTracePlot::window(); }
    void openJob() { ScreenOnSimulator::openJob("fdr.VRN"); }
};

} // namespace fdrscreen_test
