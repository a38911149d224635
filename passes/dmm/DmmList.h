#pragma once
// The four result lists of the DMM screen, numbered as the screen lays them out: the pairs, the
// currents of single wires, the wires against the shield and the wires against earth.

#include <cstdint>

enum class DmmList : std::uint8_t { Pairs = 0, Currents = 1, Shield = 2, Earth = 3 };
