#include "passes/classify/ClassifyPass.h"

#include "passes/classify/BalancePass.h"

#include "core/boards/smc/SpeakerSilence.h"
#include "core/feature/BoardCommand.h"
#include "core/model/SideBySide.h"
#include "platform/base/DebugOutput.h"
#include "platform/base/Tick.h"

ClassifyPass::ClassifyPass(Screen& screen, WorkerThread& worker, Parts parts)
    : screen_(screen), worker_(worker), parts_(parts), waits_(worker),
      meter_({parts.fdr, parts.sweep}, waits_, &worker.stopEvent(), kResendPauseMs) {}

void ClassifyPass::run() {
    succeeded_.store(false);
    std::uint8_t mode = 0, level = 0;
    parts_.modeSelect.getMode(mode, level);
    // The level asked last is given back as the run ends.
    SpeakerSilence speaker(parts_.volume, worker_);
    parts_.modeSelect.setMode(static_cast<std::uint8_t>(mode | kBalanceInputPath), 0, BoardCommand::kRunTries,
                              &worker_.stopEvent());
    speaker.silence(kRestoreTries);

    if (!waits_.shouldStop(0)) {
        if (screen_.debugOutput()) plat::debugRaw("%08X ::\t\tStarting IFOM test\r\n", plat::tickCount());
        const bool ok = BalancePass::run(parts_.wireMap, meter_, waits_, true,
                                         [this](int natural, int row, const jobdb::ResultCell& cell) {
                                             parts_.table.setCell(ClassifyTable::Live, natural,
                                                                  ClassifyTable::kBalanced, cell);
                                             parts_.table.notify(0);
                                             screen_.pairStored(row);
                                         });
        succeeded_.store(ok);
    }

    // Put back whatever ended the run (a stop must not leave the front end or the speaker parked), within
    // the time the leave-taking gives it.
    // Each board on its own: a silent analog board never keeps the speaker's level from the SMC.
    // Each board is let go as soon as its part is done: the screen's put-back of it may follow at once.
    SideBySide::run({[&] {
                         parts_.modeSelect.setMode(mode, level, kRestoreTries, &worker_.putBackCancel());
                         worker_.releaseBoards(BoardLines::kAnalog);
                     },
                     [&] {
                         speaker.giveBack(kRestoreTries);
                         worker_.releaseBoards(BoardLines::kSmc);
                     }});
    screen_.finished();
}
