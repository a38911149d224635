/*
 * Sets the analog input path through the SMC's audio source or the analog board's mode select and
 * line bias.
 */
#include "screens/manual/shared/AnalogInputPath.h"

#include "core/model/ScreenBoardWork.h"
#include "core/startup/Device.h"

int AnalogInputPath::speakerToLine(plat::Event* cancel) {
    return Device::instance().audioSource.set(0, kBoardTries, cancel);
}

int AnalogInputPath::setUp(BoardLines::Line board, std::uint8_t keep, std::uint8_t path,
                           plat::Event* cancel) {
    if (board == BoardLines::kSmc) return speakerToLine(cancel);
    // Other boards have nothing to set and count as confirmed.
    return board == BoardLines::kAnalog ? select(keep, path, cancel) : 1;
}

int AnalogInputPath::select(std::uint8_t keep, std::uint8_t path, plat::Event* cancel) {
    Device& d = Device::instance();
    std::uint8_t mode = 0, level = 0;
    // The current mode is read first so bits outside `path` survive. For mode 0x3A, keep 0xC7 and
    // path 0x10: (0x3A & 0xC7) | 0x10 = 0x12. Both writes are made, and allConfirmed combines
    // their results.
    d.modeSelect.getMode(mode, level);
    return ScreenBoardWork::allConfirmed(
        {d.modeSelect.setMode(static_cast<std::uint8_t>((mode & keep) | path), level, kBoardTries, cancel),
         d.lineBias.writeOff(cancel)});
}
