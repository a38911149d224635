// Power Off's steps against the simulator: the SMC is told to switch off, once when it answers; with the
// SMC silent the steps return at once and its tries end within the power-off's bound.

#include "tests/screens/system/SimDeviceFixture.h"

#include "core/boards/smc/PowerOffCommand.h"
#include "core/model/BoardScheduler.h"
#include "screens/system/DlgPowerOff.h"

namespace {

using PowerOffSimTest = dialogs_test::SimDialogTest<>;

TEST_F(PowerOffSimTest, TheSmcIsToldOnceWhenItAnswersAndASilentOneOnlyWithinTheBound) {
    BoardScheduler& boardWork = BoardScheduler::instance();
    const auto announced = [&] { return framesTo("SMC", PowerOffCommand::kAnnounceCommand); };
    const std::size_t before = announced();
    DlgPowerOff::powerOffSteps();
    ASSERT_TRUE(boardWork.waitIdle(60000));
    boardWork.reopen();
    EXPECT_EQ(announced(), before + 1);

    sim.smc().setSilent(true);
    const std::size_t silentBefore = announced();
    DlgPowerOff::powerOffSteps();
    ASSERT_TRUE(boardWork.waitIdle(60000));
    boardWork.reopen();
    EXPECT_GT(announced(), silentBefore);
    EXPECT_LT(announced() - silentBefore, DlgPowerOff::kPowerOffTries) << "tried past the bound";
    sim.smc().setSilent(false);
}

} // namespace
