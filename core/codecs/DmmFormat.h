#pragma once
// Turns a DMM reading into a number or a text. No state.

#include "core/codecs/DmmReading.h"

#include <cstdint>
#include <string>

struct DmmScale {
    std::uint32_t integer = 0;
    std::uint32_t fraction = 0;
    std::uint32_t divisor = 0; // 0 = the function and range have no scale
    int exponent = 0;          // power of ten
};

// Integer part, fraction, divisor and exponent of the raw value (the flags are not used).
DmmScale dmmScale(const DmmReading& reading);

// Volts, amperes, ohms or farads; the largest float for a reading without a value.
float dmmToValue(const DmmReading& reading);

// The value with an SI prefix ("1.2345", "123.4 m", "+ + +"), UTF-8.
std::string formatDmmValue(const DmmReading& reading);

// Fixed-width list field of nine characters (the unit at index 8), e.g. "-12.345 V".
std::wstring formatDmmField(const DmmReading& reading);
