#pragma once
// The six DMM functions, numbered as the test screens list them (VDC, VAC, IDC, IAC, RES, CAP), and the
// one table that maps each to the board's function code (bits 5-3 of the function byte), its name and
// the row it is stored in: a pair, shield or earth cell holds VDC 0, VAC 1, RES 2, CAP 3; a wire cell
// holds the currents, IDC 0 and IAC 1.

#include "core/codecs/DmmCodes.h"

#include <array>
#include <cstddef>
#include <cstdint>

enum class DmmFunction : std::uint8_t {
    Vdc = 0,
    Vac = 1,
    Idc = 2,
    Iac = 3,
    Res = 4,
    Cap = 5,
    Other = 6 // a function code the board reports that none of the six has (48, 56)
};

namespace dmm {

inline constexpr std::size_t kFunctionCount = 6;

struct FunctionEntry {
    DmmFunction function;
    std::uint8_t boardCode;
    const char* name;
    bool onWire; // a current: measured on one wire and stored in the wire cells
    int row;     // the cell row in its set
};

inline constexpr std::array<FunctionEntry, kFunctionCount> kFunctionTable{{
    {DmmFunction::Vdc, kVDC, "VDC", false, 0},
    {DmmFunction::Vac, kVAC, "VAC", false, 1},
    {DmmFunction::Idc, kIDC, "IDC", true, 0},
    {DmmFunction::Iac, kIAC, "IAC", true, 1},
    {DmmFunction::Res, kRES, "RES", false, 2},
    {DmmFunction::Cap, kCAP, "CAP", false, 3},
}};

// The six in the order of the table (the order a pass measures them).
inline constexpr std::array<DmmFunction, kFunctionCount> kFunctions{DmmFunction::Vdc, DmmFunction::Vac,
                                                                    DmmFunction::Idc, DmmFunction::Iac,
                                                                    DmmFunction::Res, DmmFunction::Cap};

constexpr std::size_t indexOf(DmmFunction f) {
    return static_cast<std::size_t>(f);
}
constexpr bool isMeasured(DmmFunction f) {
    return indexOf(f) < kFunctionCount;
}
// Other answers VDC's entry: callers check isMeasured where it matters.
constexpr const FunctionEntry& entryOf(DmmFunction f) {
    return kFunctionTable[isMeasured(f) ? indexOf(f) : 0];
}
constexpr std::uint8_t boardCodeOf(DmmFunction f) {
    return entryOf(f).boardCode;
}
constexpr const char* nameOf(DmmFunction f) {
    return entryOf(f).name;
}
constexpr bool isCurrent(DmmFunction f) {
    return isMeasured(f) && entryOf(f).onWire;
}
constexpr int rowOf(DmmFunction f) {
    return entryOf(f).row;
}
// The function of a board code (the function bits of a function byte); Other for 48 and 56.
constexpr DmmFunction functionOfBoardCode(std::uint8_t code) {
    for (const FunctionEntry& e : kFunctionTable)
        if (e.boardCode == (code & kFunctionMask)) return e.function;
    return DmmFunction::Other;
}
// The function stored in a row: of the wire cells (the currents) or of the pair, shield and earth cells.
constexpr DmmFunction functionAtRow(bool wire, int row) {
    for (const FunctionEntry& e : kFunctionTable)
        if (e.onWire == wire && e.row == row) return e.function;
    return DmmFunction::Other;
}
// The byte of command 28: the function's code, the range and the measure bit. The range is not masked,
// as the board has always been sent it.
constexpr std::uint8_t functionByte(DmmFunction f, std::uint8_t range) {
    return static_cast<std::uint8_t>(boardCodeOf(f) | range | kMeasure);
}

} // namespace dmm
