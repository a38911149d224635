#pragma once
// The audio passes against the in-process simulator: the device's features over the simulator's links,
// its audio input on the simulator's line audio, a line whose pairs are silent but for the tones a test
// puts on them, and waits divided as the demonstrations run them.

#include "passes/common/DividedWaits.h"

#include "core/startup/Device.h"
#include "passes/audio/AudioBuffers.h"
#include "platform/base/AudioSourceFactory.h"
#include "sim/LineAudio.h"

#include "tests/sim_link/SimBoardsFixture.h"

#include <algorithm>
#include <cmath>
#include <vector>
#include <map>
#include <string>

namespace audiopass_test {

struct AudioSim : simlink::SimBoards {
    static constexpr std::uint32_t kWaitDivisor = 6;
    std::unique_ptr<Device> device;

    void SetUp() override {
        simlink::SimBoards::SetUp();
        if (HasFatalFailure()) return;
        device = std::make_unique<Device>(smc, com7);
        openLinks();
        if (HasFatalFailure()) return;
        plat::AudioSourceFactory::setSoundCardAllowed(false);
        plat::AudioSourceFactory::setSimulatorPath(sim.audioPath());
        ASSERT_EQ(device->audioInput.open(), 0);
        DividedWaits::setDivisor(kWaitDivisor);
        // The line audio always comes: the bound only stops a run that would hang.
        AudioBuffers::setLimitMs(60000);
    }
    void TearDown() override {
        AudioBuffers::setLimitMs(AudioBuffers::kLimitMs);
        DividedWaits::setDivisor(1);
        if (device) {
            device->audioInput.stop();
            device->audioInput.close();
        }
        device.reset();
        plat::AudioSourceFactory::setSimulatorPath("");
        plat::AudioSourceFactory::setSoundCardAllowed(true);
        simlink::SimBoards::TearDown();
    }

    // Every pair of wires 1-8 silent, and a 1 kHz tone of the given level (dBm) on the listed pairs.
    void lineWith(const std::map<std::pair<int, int>, double>& tones) {
        std::string scenario;
        for (int a = 1; a <= 8; ++a)
            for (int b = a + 1; b <= 8; ++b)
                scenario += "audio pair=" + std::to_string(a) + "-" + std::to_string(b) + " kind=silence\n";
        for (const auto& [pair, level] : tones) {
            // The silence record of the pair goes: the tone is all it carries.
            const std::string silent =
                "audio pair=" + std::to_string(pair.first) + "-" + std::to_string(pair.second) + " kind=silence\n";
            scenario.erase(scenario.find(silent), silent.size());
            scenario += "tone pair=" + std::to_string(pair.first) + "-" + std::to_string(pair.second) +
                        " freq=1000 level=" + std::to_string(level) + "\n";
        }
        std::string error;
        ASSERT_TRUE(sim.lineModel().parse(scenario, error)) << error;
    }
    // The peak the line model gives a pair over a second: its tone over the hum of a pair without
    // exchange battery.
    int linePeak(int a, int b) {
        std::vector<std::uint8_t> s(sim::LineAudio::kSampleRate);
        sim::LineAudio::renderPair(sim.lineModel(), a, b, 0, s.data(), s.size());
        int peak = 0;
        for (std::uint8_t v : s)
            peak = std::max(peak, std::abs(v - 128));
        return peak;
    }
    // A measured peak comes from a shorter window than the model's second.
    static constexpr int kPeakTolerance = 2;
};

} // namespace audiopass_test
