#pragma once
// A classification or tracer screen over the in-process simulator (ScreenOnSimulator): the FDR model
// loaded with the board's factory calibration, all eight wires, pair 4-5, the DMM waits divided, and the
// screens and panels the screen asks the main window for.

#include "tests/screens/support/ScreenOnSimulator.h"

#include "core/boards/analog/AnalogSettings.h"
#include "passes/dmm/DmmPass.h"
#include "sim/AnalogPhysics.h"
#include "ui/ShellValues.h"

#include <vector>

namespace simscreen_test {

template <typename Screen> class SimScreenTest : public screentest::ScreenOnSimulator<Screen> {
protected:
    void onSimulatorStarted() override { this->sim.analogInstruments().setResultDelayMs(15); }
    void prepare(Device& d) override {
        d.wirePairs.applyHardwareVersion('G');
        d.wireMap.setAvailableWires(0xFF, 0);
        std::vector<std::uint8_t> image;
        for (std::uint8_t i = 0; i < 12; ++i) {
            const auto block = sim::AnalogPhysics::factoryCalibrationBlock(i);
            image.insert(image.end(), block.begin(), block.end());
        }
        ASSERT_TRUE(d.fdrCalibration.takeFileContents(image));
        d.fdrCalibration.loadIntoModel();
        FdrMode.set(0, 0);
        ASSERT_EQ(d.modeSelect.setMode(0x02, 7, 5, nullptr), 1);
        DmmPass::setWaitDivisor(20);

        ShellSettings& s = ShellSettings::instance();
        s.optionLock.set(0, 0);
        s.seqCompareMode.set(0, 0);
        s.currentStage.set(0, 0);
        this->manualSettings(d, 4, 5);
        currentPanelValue().set(0, 0);
    }
    void restore() override {
        DmmPass::setWaitDivisor(1);
        ShellSettings::instance().optionLock.set(0, 0);
        FdrScalarResult.set(-1, 0);
    }
};

// The line of the classification tests: scalars on most pairs, profiles on two, one pair silent,
// voltages on three.
inline constexpr const char* kClassifyLine = "pair 4-5 vdc=-48\n"
                                             "pair 6-7 vdc=0.05 vac=0.1 res=2e5\n"
                                             "pair 3-5 vdc=0.05 vac=0.2\n"
                                             "balance pair=*-* value=400 form=scalar\n"
                                             "balance pair=1-2 value=120 form=scalar\n"
                                             "balance pair=3-6 value=240 form=scalar\n"
                                             "balance pair=4-5 value=150\n"
                                             "balance pair=7-8 value=300\n"
                                             "balance pair=1-8 value=0 form=silent\n";

} // namespace simscreen_test
