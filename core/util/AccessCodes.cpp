/*
 * Each function builds a fresh KeySequence from fixed key codes on every call, so every caller
 * gets its own match position. The help-removal number is assembled from its digits only when
 * asked.
 */
#include "core/util/AccessCodes.h"

namespace core::access {

// Key codes: 1-10 digits, 11 '.', 12 ' ', 16 back, 17 escape, 18 and 38-45 unused by the panel,
// 19 enter, 25-28 arrows.
KeySequence fdrCalibrationArm() { return {17, 40, 16, 41, 17, 40}; }
KeySequence dmmCalibrationArm() { return {17, 41, 16, 40, 17, 41}; }
KeySequence serviceToggle() { return {42, 43, 42, 43, 42, 43}; }
KeySequence fdrSaveSwitch() { return {42, 44, 42, 44, 42, 44}; }
KeySequence roundedCurvesSwitch() { return {43, 44, 43, 44, 43, 44}; }
KeySequence fdrDisplaySwitch() { return {44, 45, 44, 45, 44, 45}; }
KeySequence smcDataRequest() { return {45, 42, 45, 42, 45, 42}; }
KeySequence exitCommand() { return {18, 45, 18, 45, 18, 45}; }
KeySequence debugCommand() { return {18, 42, 18, 43, 18, 44}; }
KeySequence serviceKeypadPrefix() { return {18, 18, 40}; }
KeySequence screenCapture() { return {38, 39}; }
KeySequence fdrSweepDetector() { return {41, 41, 45, 45, 41}; }

// Folds the four digits, left to right, into one decimal number: the code so far times ten plus
// the next digit, so the digits 1 and 2 would give 12.
std::uint32_t helpRemovalCode() {
    std::uint32_t code = 0;
    for (std::uint32_t digit : {7u, 3u, 1u, 9u})
        code = code * 10 + digit;
    return code;
}

} // namespace core::access
