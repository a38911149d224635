/*
 * Sets up and releases the analog front end for the FDR screens outside a run, from the
 * board-level hooks. Each step returns the board's answer, and ScreenBoardWork::allConfirmed
 * combines the answers into one result.
 */
#include "screens/manual/fdr/FdrFrontEnd.h"

#include "core/model/ScreenBoardWork.h"
#include "core/startup/Device.h"
#include "passes/fdr/FdrPass.h"
#include "screens/manual/shared/AnalogInputPath.h"

int FdrFrontEnd::prepare(BoardLines::Line board, plat::Event* cancel) {
    // On the SMC only the speaker is silenced and routed to the line.
    if (board == BoardLines::kSmc)
        return ScreenBoardWork::allConfirmed(
            {Device::instance().volume.silence(kBoardTries, cancel), AnalogInputPath::speakerToLine(cancel)});
    // Boards other than the SMC and the analog board have nothing to set and count as confirmed.
    if (board != BoardLines::kAnalog) return 1;
    // A braced list evaluates its elements in order, so the input path is selected before the
    // sweep is written.
    return ScreenBoardWork::allConfirmed(
        {AnalogInputPath::select(AnalogInputPath::kKeepAll, FdrPass::kFdrInputPath, cancel),
         writeSweep(AnalogFDRSweep::kLoad, cancel)});
}

int FdrFrontEnd::stopSweep(BoardLines::Line board, plat::Event* cancel) {
    if (board != BoardLines::kAnalog) return 1;
    // The bias is written off before the stop sweep.
    const int bias = Device::instance().lineBias.writeOff(cancel);
    return ScreenBoardWork::allConfirmed({bias, writeSweep(AnalogFDRSweep::kStop, cancel)});
}

int FdrFrontEnd::writeSweep(std::uint8_t command, plat::Event* cancel) {
    Device& d = Device::instance();
    std::uint8_t p = 0, s = 0;
    // Both sweeps address the pair that the wire pairs currently want.
    d.wirePairs.wantedPair(p, s);
    return d.fdrSweep.write(command, p, s, kSweepStart, kSweepStop, kSweepStep, kSweepDwell, kBoardTries,
                            cancel);
}
