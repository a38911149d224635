#include "screens/manual/fdr/FdrFrontEnd.h"

#include "core/startup/Device.h"
#include "passes/fdr/FdrPass.h"
#include "screens/manual/shared/AnalogInputPath.h"

void FdrFrontEnd::prepare(plat::Event* cancel) {
    AnalogInputPath::select(AnalogInputPath::kKeepAll, FdrPass::kFdrInputPath, cancel);
    writeSweep(AnalogFDRSweep::kLoad, cancel);
}

void FdrFrontEnd::stopSweep(plat::Event* cancel) {
    Device::instance().lineBias.writeOff(cancel);
    writeSweep(AnalogFDRSweep::kStop, cancel);
}

void FdrFrontEnd::writeSweep(std::uint8_t command, plat::Event* cancel) {
    Device& d = Device::instance();
    std::uint8_t p = 0, s = 0;
    d.wirePairs.getPair(p, s);
    d.fdrSweep.write(command, p, s, kSweepStart, kSweepStop, kSweepStep, kSweepDwell, kBoardTries, cancel);
}
