#pragma once
// A classification pass on the simulator: the host's device over the simulator's links, the FDR
// model loaded with the board's factory calibration (the profile replies are corrected with it), the
// waits divided and the simulator's sweep results quick.

#include "passes/dmm/DmmPass.h"

#include "core/boards/analog/AnalogSettings.h"
#include "core/startup/Device.h"
#include "sim/AnalogPhysics.h"

#include "tests/passes/common/PassSimFixture.h"

#include <memory>

namespace classify_test {

// Pairs 1-2 and 3-6 answer with scalars, 4-5 and 7-8 with profiles, 1-8 never.
inline constexpr const char* kScenario = "pair 4-5 vdc=-48\n"
                                         "pair 6-7 vdc=0.05 vac=0.1 res=2e5\n"
                                         "pair 2-4 vdc=5\n"
                                         "pair 3-5 vdc=0.05 vac=0.2\n"
                                         "balance pair=*-* value=400 form=scalar\n"
                                         "balance pair=1-2 value=120 form=scalar\n"
                                         "balance pair=3-6 value=240 form=scalar\n"
                                         "balance pair=4-5 value=150\n"
                                         "balance pair=7-8 value=300\n"
                                         "balance pair=1-8 value=0 form=silent\n";

class ClassifyFixture : public passtest::DeviceSim {
protected:
    void SetUp() override {
        DeviceSim::SetUp();
        if (HasFatalFailure()) return;
        std::vector<std::uint8_t> image;
        for (std::uint8_t i = 0; i < 12; ++i) {
            const auto block = sim::AnalogPhysics::factoryCalibrationBlock(i);
            image.insert(image.end(), block.begin(), block.end());
        }
        ASSERT_TRUE(device->fdrCalibration.takeFileContents(image));
        device->fdrCalibration.loadIntoModel();
        FdrMode.set(0, 0);
        std::string error;
        ASSERT_TRUE(sim.lineModel().parse(kScenario, error)) << error;
        ASSERT_EQ(device->modeSelect.setMode(0x02, 7, 5, nullptr), 1);
        ASSERT_EQ(device->volume.set(std::uint8_t{20}, 5, nullptr), 1);
        sim.analogInstruments().setResultDelayMs(15);
        DmmPass::setWaitDivisor(20);
    }
    void TearDown() override {
        DeviceSim::TearDown();
        DmmPass::setWaitDivisor(1);
        FdrScalarResult.set(-1, 0);
    }
    void start() { ASSERT_EQ(worker.start(&body, 0, 3000), 1); }
    void runToEnd() {
        start();
        ASSERT_TRUE(worker.waitDone(240000)) << "the run did not end";
    }
    // The front end as the board holds it (mode, level).
    std::pair<int, int> frontEnd() {
        const auto s = sim.analog().state(36);
        return {s.size() > 0 ? s[0] : -1, s.size() > 1 ? s[1] : -1};
    }
    static int naturalOf(int a, int b) {
        int n = -1;
        WireMap::wiresToNaturalPair(static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b), &n);
        return n;
    }
};

} // namespace classify_test
