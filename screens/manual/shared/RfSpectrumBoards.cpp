/*
 * Sets up and puts back the SMC and analog boards for the RF spectrum screens.
 */
#include "screens/manual/shared/RfSpectrumBoards.h"

#include "core/model/ScreenBoardWork.h"
#include "core/startup/Device.h"
#include "passes/rfspectrum/RfSpectrumPass.h"
#include "screens/manual/shared/AnalogInputPath.h"

int RfSpectrumBoards::setUp(BoardLines::Line board, plat::Event* cancel) {
    if (board == BoardLines::kSmc) return AnalogInputPath::speakerToLine(cancel);
    if (board != BoardLines::kAnalog) return 1;
    Device& d = Device::instance();
    // Clears the path bits (0x38) and adds 0x10.
    const int path = AnalogInputPath::select(AnalogInputPath::kKeepOthers, kInputPath, cancel);
    std::uint8_t p = 0, s = 0;
    // The analyzer is configured for the pair the operator wants.
    d.wirePairs.wantedPair(p, s);
    // Both steps run whatever the first one returned, and the result is 1 only when both were
    // confirmed.
    return ScreenBoardWork::allConfirmed(
        {path, RfSpectrumPass::configureDefault(d.rfSpectrumConfig, p, s, cancel)});
}

int RfSpectrumBoards::putBack(BoardLines::Line board, plat::Event* cancel) {
    // Only the analog board has anything to put back.
    return board == BoardLines::kAnalog ? Device::instance().lineBias.writeOff(cancel) : 1;
}
