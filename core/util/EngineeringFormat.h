#pragma once
// A measured value as text in engineering notation: up to three decimals, trailing zeros removed,
// and an SI prefix from femto to peta ("1.235 m", "47 k", "120 µ"; "µ" is the real character).

#include <string>

namespace core {

// Works in single precision, as the device does. Returns 1 with the text in out; returns 0 and
// leaves out unchanged when the value is not finite or its exponent is outside -15..+15.
int formatEngineering(float value, std::string& out);

} // namespace core
