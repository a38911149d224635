/*
 * Holds the debug dialog's sweep and microcode rules apart from its controls.
 */
#include "screens/system/DebugSettings.h"

namespace DebugSettings {

bool sweepValid(const FdrRangeSettings& s, const FdrRangeSettings& l, bool testRunning) {
    if (testRunning || l.step > s.step) return false;
    // For example, start 100 with step 4 gives 100 + 4 × 1023 = 4192, which is not below 4176, so
    // the ranges are refused.
    return l.start + l.step * kStepPoints < kStepLimit && s.start + s.step * kStepPoints < kStepLimit;
}

std::optional<std::uint32_t> parseMicrocode(std::string_view text) {
    // At most five digits means 99999, so n cannot overflow before the range check.
    if (text.empty() || text.size() > 5) return std::nullopt;
    std::uint32_t n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + static_cast<std::uint32_t>(c - '0');
    }
    if (n == 0 || n > 65535) return std::nullopt;
    return n;
}

} // namespace DebugSettings
