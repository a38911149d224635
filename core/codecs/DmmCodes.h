#pragma once
// The DMM's wire codes and reading flags: the board's function codes (bits 5-3 of the function byte;
// DmmFunction.h maps them to the functions everything else uses), the range bits, the "measure" bit,
// and the reading flags that a reading carries from the reply into the stored cell.

#include <cstdint>

namespace dmm {

inline constexpr std::uint8_t kVDC = 0;
inline constexpr std::uint8_t kVAC = 8;
inline constexpr std::uint8_t kRES = 16;
inline constexpr std::uint8_t kCAP = 24;
inline constexpr std::uint8_t kIDC = 32;
inline constexpr std::uint8_t kIAC = 40;

inline constexpr std::uint8_t kFunctionMask = 0x38;
inline constexpr std::uint8_t kRangeMask = 0x07;
inline constexpr std::uint8_t kMeasure = 0x80;

// Reading flags.
inline constexpr std::uint8_t kAllFunctions = 0x80; // board reported no measurement: applies to all six
inline constexpr std::uint8_t kPending = 0x40;      // no reading yet
inline constexpr std::uint8_t kNegative = 0x20;
inline constexpr std::uint8_t kOverRange = 0x10;
inline constexpr std::uint8_t kMarker = 0x08; // shown as a fixed text (set by the test screens)
inline constexpr std::uint8_t kError = 0x04;  // board reported 65535

// Raw values with a meaning of their own.
inline constexpr std::uint32_t kRawOverRangeVolts = 44000;
inline constexpr std::uint32_t kRawOverRangeOhms = 42000;
inline constexpr std::uint32_t kRawOverRangeCap = 42000;
inline constexpr std::uint32_t kRawOverRangeCapRange4 = 40000;
inline constexpr std::uint32_t kRawError = 65535;

} // namespace dmm
