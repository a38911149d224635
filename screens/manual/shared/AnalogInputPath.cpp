#include "screens/manual/shared/AnalogInputPath.h"

#include "core/startup/Device.h"

void AnalogInputPath::select(std::uint8_t keep, std::uint8_t path, plat::Event* cancel) {
    Device& d = Device::instance();
    std::uint8_t mode = 0, level = 0;
    d.modeSelect.getMode(mode, level);
    d.audioSource.set(0, kBoardTries, cancel);
    d.modeSelect.setMode(static_cast<std::uint8_t>((mode & keep) | path), level, kBoardTries, cancel);
    d.lineBias.writeOff(cancel);
}
