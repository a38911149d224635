#pragma once
// Sizes and no-value marks shared by the sequence result blocks and the tables that store them.

#include <cstddef>
#include <cstdint>

namespace jobdb::ResultsLayout {

inline constexpr int kStageCount = 5; // 0 On-hook .. 4 End of Line
inline constexpr int kPairCount = 28; // natural pair order of the eight wires
inline constexpr int kWireCount = 8;

inline constexpr std::uint8_t kNoValueState = '@'; // DMM and classify cells
inline constexpr std::uint8_t kSkippedState = 8;
inline constexpr std::uint16_t kNoLevel = 65535;
inline constexpr std::int32_t kNoCorrelation = -1;
inline constexpr std::uint8_t kNoRecord = 255; // RF spectrum and FDR flag bytes

// One byte per 10 kHz from 30 kHz to 85,000 kHz.
inline constexpr std::size_t kSpectrumBytes = 8498;
// Two traces of 512 little-endian IEEE-754 doubles.
inline constexpr std::size_t kFdrTraceBytes = 4096;
inline constexpr std::size_t kFdrRecordBytes = 2 * kFdrTraceBytes;

// Sequence stages; the families each one carries follow from the stage classes.
enum Stage : int { OnHook = 0, OffHook = 1, Disconnected = 2, OpenCircuit = 3, EndOfLine = 4 };

inline constexpr bool validPair(int pair) {
    return pair >= 0 && pair < kPairCount;
}
inline constexpr bool validWire(int wire) {
    return wire >= 0 && wire < kWireCount;
}

} // namespace jobdb::ResultsLayout
