#include "screens/manual/fdr/FdrFrontEnd.h"

#include "core/startup/Device.h"
#include "passes/fdr/FdrPass.h"

void FdrFrontEnd::prepare() {
    Device& d = Device::instance();
    std::uint8_t mode = 0, level = 0;
    d.modeSelect.getMode(mode, level);
    d.audioSource.set(0, kBoardTries, nullptr);
    d.modeSelect.setMode(static_cast<std::uint8_t>(mode | FdrPass::kFdrInputPath), level, kBoardTries, nullptr);
    d.lineBias.writeOff();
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
