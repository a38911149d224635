/*
 * Turns the graph's maximum and unit mode into the scale's number and unit lines, and picks the
 * spinner text for a phase.
 */
#include "voip/GraphScaleText.h"

namespace voip {

GraphScaleText GraphScaleText::compose(std::uint32_t maximum, int unitMode) {
    GraphScaleText t;
    if (maximum == 0) return t;
    std::string prefix;
    if (maximum < 1000u) {
        t.number = std::to_string(maximum);
    } else if (maximum < 1000000u) {
        // Division truncates: 25,999 shows as "25" with "K".
        t.number = std::to_string(maximum / 1000u);
        prefix = "K";
    } else if (maximum < 1000000000u) {
        t.number = std::to_string(maximum / 1000000u);
        prefix = "M";
    } else {
        t.number = "---";
        prefix = "x";
    }
    switch (unitMode) {
    case Packets: t.units = {prefix + "P", " k", " t", " s"}; break;
    case Hertz: t.units = {prefix + "Hz"}; break;
    case Bytes: t.units = {prefix + "B"}; break;
    default: t.units = {prefix + "?"}; break;
    }
    return t;
}

const char* GraphScaleText::spinner(int phase) {
    static const char* const kPhases[] = {"--", "\\", "|", "/"};
    // The double modulo keeps negative phases in range: -1 gives 3, which is "/".
    return kPhases[((phase % 4) + 4) % 4];
}

} // namespace voip
