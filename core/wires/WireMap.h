#pragma once
// The operator's order of the eight wires and which of them are available, as one 32-bit value of
// eight nibbles (nibble p for position p: bits 0-2 the wire code = wire - 1, bit 3 = available).
// Pairs are numbered 0..27 over (i, j), i < j, i running slowest; in the reference modes a pair is a
// wire against lead 12 (mode 1) or lead 11 (mode 2).

#include "core/model/ObservableValues.h"

#include <cstdint>

class PairModeSource;

class WireMap : public ObservableInt {
public:
    static constexpr std::int32_t kInitial = static_cast<std::int32_t>(0xFEDCBA98u);
    static constexpr int kWires = 8;
    static constexpr int kPairs = 28;
    static constexpr std::uint8_t kLeadMode1 = 12;
    static constexpr std::uint8_t kLeadMode2 = 11;

    WireMap();
    // The selection that gives the pair mode and the hardware flag; none means mode 0 without the flag.
    void setModeSource(const PairModeSource* source) { modeSource_ = source; }

    int pairToWires(int pair, std::uint8_t* wireA, std::uint8_t* wireB) const;
    int wiresToPair(int wireA, int wireB, int* pair) const;
    int naturalPairToWires(int pair, std::uint8_t* wireA, std::uint8_t* wireB) const;
    static int wiresToNaturalPair(int wireA, int wireB, int* pair);
    int orderedToNaturalPair(int pair, int* natural) const;
    int naturalToOrderedPair(int natural, int* pair) const;

    int wireAtPosition(int position, std::uint8_t* wire) const;
    int positionOfWire(int wire, int* position) const;
    static int naturalWireAtPosition(int position, std::uint8_t* wire);
    static int naturalPositionOfWire(int wire, int* position);
    std::uint8_t wireCodeAt(int position) const;
    int getWireCode(int position, std::uint8_t* code) const;
    int positionOfWireCode(int code, int* position) const;

    int isWireAvailable(int wire) const;
    int arePairWiresAvailable(int wireA, int wireB) const;
    std::uint8_t availableWireMask() const;
    static std::uint8_t maskOfAvailableWires(std::uint32_t value);
    int setAvailableWires(std::uint8_t mask, int notifyObservers);

    std::uint32_t getOrder() const;
    int setOrder(std::uint32_t order, int notifyObservers);
    int swapPositions(int p, int q, int notifyObservers);
    int resetOrder(int notifyObservers);
    void getOrderDetails(std::uint32_t codes[8], std::uint32_t available[8],
                         std::uint8_t pairBytes[28]) const;

    // Positions (i, j) of a pair in the natural numbering; false for a pair outside 0..27.
    static bool pairPositions(int pair, int* i, int* j);
    static int pairOfPositions(int i, int j);

private:
    std::uint32_t value() const { return static_cast<std::uint32_t>(get()); }
    static std::uint32_t nibble(std::uint32_t value, int position) { return (value >> (4 * position)) & 0xF; }
    std::uint8_t mode() const;
    bool plusHW() const;

    const PairModeSource* modeSource_ = nullptr;
};

// Chooses a pair that contains the wire (balanced pairs first, then the telephone partner, then the
// first pair with both wires available); 0 when none.
class BalancedPairs;
int findPairForWire(const WireMap& map, const BalancedPairs& balanced, int wire, std::uint8_t* wireA,
                    std::uint8_t* wireB);
