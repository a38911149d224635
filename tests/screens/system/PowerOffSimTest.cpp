// Power Off's steps against the simulator: the SMC is told to switch off, once when it answers, after
// the balanced pairs and test types are written; with the SMC silent the steps return at once and the
// program's board work, its tries among it, ends within the power-off's bound from Yes.

#include "tests/screens/system/SimDeviceFixture.h"

#include "core/boards/smc/PowerOffCommand.h"
#include "core/model/BoardScheduler.h"
#include "core/startup/Device.h"
#include "core/wires/BalancedPairs.h"
#include "screens/system/DlgPowerOff.h"

#include "platform/base/DeviceFileSystem.h"

#include <atomic>
#include <chrono>
#include <vector>

namespace {

using PowerOffSimTest = dialogs_test::SimDialogTest<>;
using Clock = DlgPowerOff::Clock;

// Several times the bound: it holds on a busy machine, and a silent SMC's ten tries (each up to 450 ms)
// go well past it.
constexpr auto kEndedWithin = std::chrono::milliseconds(3 * DlgPowerOff::kPowerOffBoundMs);

TEST_F(PowerOffSimTest, TheSmcIsToldOnceWhenItAnswersAndASilentOneOnlyWithinTheBound) {
    BoardScheduler& boardWork = BoardScheduler::instance();
    const auto announced = [&] { return framesTo("SMC", PowerOffCommand::kAnnounceCommand); };
    const std::size_t before = announced();
    const std::filesystem::path pairs = root / "kzo" / "BPAIRS.DAT";
    const std::filesystem::path types = root / "kzo" / "TTYPES.DAT";
    std::filesystem::remove(pairs);
    std::filesystem::remove(types);
    // As the start-up leaves the device: both files read (none there: no pairs, the default types).
    device().balancedPairs.reset();
    device().balancedPairs.load();
    device().balancedPairs.loadTestTypes();
    Clock::time_point yes = Clock::now();
    DlgPowerOff::powerOffSteps(yes);
    ASSERT_TRUE(boardWork.waitIdle(60000));
    EXPECT_LT(Clock::now() - yes, kEndedWithin);
    boardWork.reopen();
    EXPECT_EQ(announced(), before + 1);
    EXPECT_TRUE(std::filesystem::exists(pairs)) << "the balanced pairs were written";
    EXPECT_TRUE(std::filesystem::exists(types)) << "the test types were written";

    sim.smc().setSilent(true);
    const std::size_t silentBefore = announced();
    yes = Clock::now();
    DlgPowerOff::powerOffSteps(yes);
    EXPECT_LT(Clock::now() - yes, kEndedWithin) << "the steps waited for the board";
    ASSERT_TRUE(boardWork.waitIdle(60000));
    EXPECT_LT(Clock::now() - yes, kEndedWithin) << "the tries went on past the bound";
    boardWork.reopen();
    EXPECT_GT(announced(), silentBefore);
    EXPECT_LT(announced() - silentBefore, DlgPowerOff::kPowerOffTries) << "tried past the bound";
    sim.smc().setSilent(false);
}

// The steps came late (the job took the whole bound to close): the SMC is still told, once, and the
// board work ends at once. The closing's cancel is set before the switch-off goes, and while it is still
// to come.
TEST_F(PowerOffSimTest, StepsPastTheBoundStillTellTheSmcOnce) {
    BoardScheduler& boardWork = BoardScheduler::instance();
    const auto announced = [&] { return framesTo("SMC", PowerOffCommand::kAnnounceCommand); };
    const auto switchedOff = [&] { return framesTo("SMC", PowerOffCommand::kPowerOffCommand); };
    for (const bool cancelFirst : {true, false}) {
        const std::size_t before = announced(), offBefore = switchedOff();
        const Clock::time_point yes =
            Clock::now() - std::chrono::milliseconds(2 * DlgPowerOff::kPowerOffBoundMs);
        if (cancelFirst) {
            boardWork.closeBy(yes + std::chrono::milliseconds(DlgPowerOff::kPowerOffBoundMs));
            plat::Event cancelled;
            boardWork.runBeside([&](plat::Event* cancel) {
                if (cancel->wait(20000)) cancelled.set();
                return 1;
            });
            ASSERT_TRUE(cancelled.wait(20000));
        }
        DlgPowerOff::powerOffSteps(yes);
        ASSERT_TRUE(boardWork.waitIdle(60000));
        boardWork.reopen();
        EXPECT_EQ(announced(), before + 1) << cancelFirst;
        EXPECT_TRUE(guitest::pumpUntil([&] { return switchedOff() > offBefore; })) << cancelFirst;
        EXPECT_EQ(switchedOff(), offBefore + 1) << cancelFirst;
    }
}

// A card that stalls the files' write: the switch-off still reaches the SMC while the write is held, and
// the board work's idle, which the program's end waits for, comes only with the write's end.
TEST_F(PowerOffSimTest, AStalledWriteDoesNotHoldBackTheSwitchOff) {
    BoardScheduler& boardWork = BoardScheduler::instance();
    const auto switchedOff = [&] { return framesTo("SMC", PowerOffCommand::kPowerOffCommand); };
    const std::size_t before = switchedOff();
    plat::Event release(plat::Event::Reset::Manual, false);
    std::atomic<bool> writing{true};
    DlgPowerOff::powerOffSteps(Clock::now(), [&] {
        release.wait(60000);
        writing = false;
        return false;
    });
    EXPECT_TRUE(guitest::pumpUntil([&] { return switchedOff() > before; }, 20000))
        << "the switch-off waited for the write";
    EXPECT_TRUE(writing) << "the write was not held";
    EXPECT_FALSE(boardWork.waitIdle(0)) << "the board work was idle while the write went on";
    release.set();
    ASSERT_TRUE(boardWork.waitIdle(60000));
    EXPECT_FALSE(writing);
    boardWork.reopen();
}

// Each file is written from memory only once the start-up has read it: before that the memory holds a
// device's defaults, and the operator's stored set-up stays as it is.
TEST_F(PowerOffSimTest, AFileTheStartUpHasNotReadYetIsLeftAsItIs) {
    BoardScheduler& boardWork = BoardScheduler::instance();
    BalancedPairs setUp;
    ASSERT_EQ(setUp.add(3, 6, 0, 0), 1);
    ASSERT_EQ(setUp.setTestType(BalancedPairs::Phone, BalancedPairs::Iac, 1), 1);
    const auto pairsImage = setUp.pairsImage();
    const auto typesImage = setUp.typesImage();
    const std::vector<std::uint8_t> seededPairs(pairsImage.begin(), pairsImage.end());
    const std::vector<std::uint8_t> seededTypes(typesImage.begin(), typesImage.end());
    writeDevice(BalancedPairs::kPairsFile, seededPairs);
    writeDevice(BalancedPairs::kTypesFile, seededTypes);
    const auto stored = [](const char* path) {
        std::vector<std::uint8_t> bytes;
        plat::DeviceFileSystem::current()->readFile(path, bytes);
        return bytes;
    };
    const auto powerOff = [&] {
        DlgPowerOff::powerOffSteps(Clock::now());
        ASSERT_TRUE(boardWork.waitIdle(60000));
        boardWork.reopen();
    };

    BalancedPairs& store = device().balancedPairs;
    store.reset(); // a start-up that has read neither file yet
    powerOff();
    EXPECT_EQ(stored(BalancedPairs::kPairsFile), seededPairs) << "rewritten before it was read";
    EXPECT_EQ(stored(BalancedPairs::kTypesFile), seededTypes) << "rewritten before it was read";

    // The pairs read and then changed by the operator: they are written; the test types, still unread,
    // are not.
    ASSERT_EQ(store.load(), 1);
    ASSERT_EQ(store.add(7, 8, 0, 0), 1);
    powerOff();
    const auto changed = store.pairsImage();
    EXPECT_EQ(stored(BalancedPairs::kPairsFile), std::vector<std::uint8_t>(changed.begin(), changed.end()));
    EXPECT_EQ(stored(BalancedPairs::kTypesFile), seededTypes);
    store.reset();
}

} // namespace
