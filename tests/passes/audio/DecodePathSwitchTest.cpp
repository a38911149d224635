// The listening path's switch against the simulator: the SMC's source and the analog board's mode each
// go on their own, so within the put-back's bound one board's silence never keeps the other's request
// from it.

#include "passes/audio/DecodePathSwitch.h"

#include "core/boards/analog/AnalogModeSelect.h"
#include "core/model/SideBySide.h"

#include "tests/passes/common/PassSimFixture.h"

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

class DecodePathSwitchSim : public passtest::DeviceSim, public ::testing::WithParamInterface<std::string> {
protected:
    // The parts as their boards' lines send them: at the same time, with the one cancel; 1 when both
    // boards confirmed.
    static int apply(const std::vector<BoardRequests::Part>& parts, plat::Event* cancel) {
        std::vector<int> results(parts.size(), 0);
        std::vector<SideBySide::Part> running;
        for (std::size_t i = 0; i < parts.size(); ++i)
            running.push_back([&, i] { results[i] = parts[i].work(cancel); });
        SideBySide::run(running);
        return std::all_of(results.begin(), results.end(), [](int r) { return r == 1; }) ? 1 : 0;
    }
    // The bound the leave-taking gives a put-back.
    static constexpr std::uint32_t kPutBackBoundMs = 800;
    void releasePasses() override {}
};

TEST_P(DecodePathSwitchSim, BackToTheAnalogPathReachesTheAnsweringBoardWithinThePutBacksBound) {
    const std::string silent = GetParam(); // the board that does not answer
    // The digital path first, with both boards answering.
    ASSERT_EQ(apply(DecodePathSwitch::parts(device->audioSource, device->modeSelect, true, 5), nullptr), 1);
    ASSERT_EQ(sim.smc().audioSource(), 1);
    const std::size_t modesBefore = framesTo("AUC", 36);
    (silent == "SMC" ? static_cast<sim::Board&>(sim.smc()) : sim.analog()).setSilent(true);

    plat::Event cancel, done;
    std::thread putBack([&] {
        apply(DecodePathSwitch::parts(device->audioSource, device->modeSelect, false, 5), &cancel);
        done.set();
    });
    if (!done.wait(kPutBackBoundMs)) cancel.set();
    putBack.join();

    if (silent == "SMC") {
        EXPECT_GT(framesTo("AUC", 36), modesBefore) << "the front end's mode was sent";
        EXPECT_EQ(sim.analog().state(36).at(0) & AnalogModeSelect::kPairSelect, 0)
            << "the board took the analog path";
    } else {
        EXPECT_EQ(sim.smc().audioSource(), 0) << "the speaker's source was set back";
    }
}

INSTANTIATE_TEST_SUITE_P(EitherBoardSilent, DecodePathSwitchSim,
                         ::testing::Values(std::string("SMC"), std::string("AUC")),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return info.param + "Silent";
                         });
