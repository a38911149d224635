// Power Off's steps against the simulator: the SMC is told to switch off, once when it answers; with the
// SMC silent the screen's loop keeps turning while it is tried.

#include "tests/screens/system/SimDeviceFixture.h"

#include "core/boards/smc/PowerOffCommand.h"
#include "screens/system/DlgPowerOff.h"

namespace {

using PowerOffSimTest = dialogs_test::SimDialogTest<>;

TEST_F(PowerOffSimTest, TheSmcIsToldOnceWhenItAnswersAndTriedWhileTheLoopTurnsWhenSilent) {
    const auto announced = [&] { return framesTo("SMC", PowerOffCommand::kAnnounceCommand); };
    const std::size_t before = announced();
    DlgPowerOff::powerOffSteps();
    EXPECT_EQ(announced(), before + 1);

    sim.smc().setSilent(true);
    EXPECT_TRUE(guitest::loopTurnedWhileTried(announced, [] { DlgPowerOff::powerOffSteps(); }))
        << "the loop stood still while the SMC was tried";
}

} // namespace
