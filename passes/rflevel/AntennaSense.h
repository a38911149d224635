#pragma once
// What the antenna sense (byte 1 of the analog board's sense lines) says about the antenna plugged in:
// the detection text and which of the two VORNE antennas it is.

#include <cstdint>
#include <string>

namespace AntennaSense {

enum class Kind { None, Probe, Microwave, Other, Disabled };

Kind kindOf(std::uint8_t id);
std::string textOf(std::uint8_t id);

} // namespace AntennaSense
