#include "screens/manual/fdr/FdrFrontEnd.h"

#include "core/startup/Device.h"
#include "passes/fdr/FdrPass.h"
#include "screens/manual/shared/AnalogInputPath.h"

void FdrFrontEnd::prepare() {
    AnalogInputPath::select(AnalogInputPath::kKeepAll, FdrPass::kFdrInputPath);
    writeSweep(AnalogFDRSweep::kLoad);
}

void FdrFrontEnd::stopSweep() {
    Device::instance().lineBias.writeOff();
    writeSweep(AnalogFDRSweep::kStop);
}

void FdrFrontEnd::writeSweep(std::uint8_t command) {
    Device& d = Device::instance();
    std::uint8_t p = 0, s = 0;
    d.wirePairs.getPair(p, s);
    d.fdrSweep.write(command, p, s, kSweepStart, kSweepStop, kSweepStep, kSweepDwell, kBoardTries, nullptr);
}
