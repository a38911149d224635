#include "screens/manual/shared/RfSpectrumBoards.h"

#include "core/startup/Device.h"
#include "passes/rfspectrum/RfSpectrumPass.h"
#include "screens/manual/shared/AnalogInputPath.h"

void RfSpectrumBoards::setUp(plat::Event* cancel) {
    Device& d = Device::instance();
    AnalogInputPath::select(AnalogInputPath::kKeepOthers, kInputPath, cancel);
    std::uint8_t p = 0, s = 0;
    d.wirePairs.getPair(p, s);
    RfSpectrumPass::configureDefault(d.rfSpectrumConfig, p, s, cancel);
}

void RfSpectrumBoards::putBack(plat::Event* cancel) {
    Device::instance().lineBias.writeOff(cancel);
}
