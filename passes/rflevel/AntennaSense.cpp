/*
 * Sorts the antenna sense byte into a kind by descending thresholds and gives each kind its
 * detection text.
 */
#include "passes/rflevel/AntennaSense.h"

namespace AntennaSense {

// Checked from the top down, so the bands are 240-255 None, 220-239 Probe, 200-219 Microwave,
// 48-199 Other and 0-47 Disabled; for example, 230 gives Probe.
Kind kindOf(std::uint8_t id) {
    if (id >= 240) return Kind::None;
    if (id >= 220) return Kind::Probe;
    if (id >= 200) return Kind::Microwave;
    if (id >= 48) return Kind::Other;
    return Kind::Disabled;
}

std::string textOf(std::uint8_t id) {
    switch (kindOf(id)) {
    case Kind::None:
        return "No antenna or Non-VORNE Antenna detected";
    case Kind::Probe:
        return "Low Frequency VORNE RF Probe Antenna detected";
    case Kind::Microwave:
        return "High Frequency VORNE Microwave Antenna detected";
    case Kind::Other:
        return "Non-VORNE Antenna detected";
    default:
        return "Non-VORNE Antenna detected or port is disabled";
    }
}

} // namespace AntennaSense
