// The sound card's capture back-end on ALSA's own null device (a device with no card behind it, which
// stamps its position on the wall clock, not the monotonic one): its stamps are left out, and a read's
// end is when the read took its last frame.

#include "platform/base/AlsaAudioSource.h"

#include "platform/base/Tick.h"
#include "tests/platform/base/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace {

// ALSA's configuration for this process: the default capture device is the null device.
class NullCaptureDevice {
public:
    NullCaptureDevice() {
        const auto file = dir_.path() / "asound.conf";
        std::ofstream(file) << "pcm.!default {\n    type null\n}\n";
        setenv("ALSA_CONFIG_PATH", file.c_str(), 1);
    }
    ~NullCaptureDevice() { unsetenv("ALSA_CONFIG_PATH"); }

private:
    testing_support::TempDir dir_;
};

TEST(AlsaAudioSource, AStampOnAnotherClockIsLeftOutAndAReadEndsAsItTookItsLastFrame) {
    NullCaptureDevice device;
    plat::AlsaAudioSource source;
    ASSERT_TRUE(source.open(11025, 1)) << source.lastError();
    std::vector<std::uint8_t> buffer(1102);
    for (int read = 0; read < 3; ++read) {
        const std::uint32_t before = plat::tickCount();
        std::uint32_t endTick = 0;
        ASSERT_TRUE(source.read(buffer.data(), buffer.size(), endTick)) << source.lastError();
        const std::uint32_t after = plat::tickCount();
        // A microsecond before the last frame's moment may round to the tick before the read began.
        EXPECT_LE(static_cast<std::int32_t>(before - endTick), 1) << "read " << read;
        EXPECT_LE(static_cast<std::int32_t>(endTick - after), 0) << "read " << read;
    }
    source.close();
    EXPECT_FALSE(source.isOpen());
}

} // namespace
