#pragma once
// The rules of the debug dialog, without its controls: whether a pair of sweep ranges may be set, and
// the strict reading of the "Microcode" number.

#include "core/boards/analog/FDRSweepConfig.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace DebugSettings {

inline constexpr int kStepPoints = 1023;
inline constexpr int kStepLimit = 4176;

// No test runs, the Long step is not above the Short step, and each range's last step number
// (start + step x 1023) stays below 4176.
bool sweepValid(const FdrRangeSettings& shortRange, const FdrRangeSettings& longRange, bool testRunning);
// A decimal number 1..65535 with nothing else in the text (no sign, no spaces, no wrap); else nothing.
std::optional<std::uint32_t> parseMicrocode(std::string_view text);

} // namespace DebugSettings
