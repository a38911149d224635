/*
 * Maps the PlusHW flag and DMM generation to a title string; the no-argument form reads both from
 * the Device singleton.
 */
#include "screens/system/HardwareGeneration.h"

#include "core/startup/Device.h"

std::string hardwareGenerationText(bool plusHW, int dmmGeneration) {
    if (plusHW) return dmmGeneration ? "VORNE 3.0 (DMM 2.0)" : "VORNE 3.0 (DMM 1.0)";
    return dmmGeneration ? "VORNE 2.0" : "VORNE 1.0";
}

std::string hardwareGenerationText() {
    Device& d = Device::instance();
    return hardwareGenerationText(d.wirePairs.getPlusHW() != 0, d.dmm.getHardwareGeneration());
}
