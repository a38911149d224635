#pragma once
// The access codes of the hidden service mode: the key sequences of every detector and the service
// numbers, in one table. They are never written to the log.

#include "core/util/KeySequence.h"

#include <cstdint>

namespace core::access {

// Six-key sequences.
KeySequence fdrCalibrationArm();
KeySequence dmmCalibrationArm();
KeySequence serviceToggle();
KeySequence fdrSaveSwitch();
KeySequence roundedCurvesSwitch();
KeySequence fdrDisplaySwitch();
KeySequence smcDataRequest();
KeySequence exitCommand();  // main-window command A: leave the program
KeySequence debugCommand(); // main-window command B: the debug dialog
// The service keypad's three-key prefix, the screen capture's two keys, the FDR sweep settings' five.
KeySequence serviceKeypadPrefix();
KeySequence screenCapture();
KeySequence fdrSweepDetector();

// Service numbers of serviceCommand.
inline constexpr std::uint32_t kLineSenseCode = 893;
inline constexpr std::uint32_t kResistorCode = 964;
inline constexpr std::uint32_t kEepromDumpCode = 1330;
inline constexpr std::uint32_t kDmmDefaultsHelpCode = 435;
inline constexpr std::uint32_t kDmmUnlockHelpCode = 5136;
// The four-digit number of the help-file removal (service mode 3), made when asked.
std::uint32_t helpRemovalCode();

} // namespace core::access
