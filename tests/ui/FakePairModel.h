/*
 * A scriptable PairSelectionModel. Tests set the public fields directly and the getters read them
 * back. The mutating calls (setPairMode, write, setAvailableWires) store into those same fields,
 * so later reads see the change. setPairMode and write also append to modeSets and writes, so a
 * test can check how many requests a strip made and in what order. The three Observables are
 * handed out by reference and are never notified here.
 */
#pragma once
// A pair model for the strip and screen tests: plain fields, the natural pair numbering in the
// current wire order, and the board request recorded instead of sent.

#include "ui/PairSelectionModel.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <utility>
#include <vector>

class FakePairModel : public PairSelectionModel {
public:
    std::uint8_t primary = 0, secondary = 0;
    bool pending = false;
    std::uint8_t pendingPrimary = 0, pendingSecondary = 0;
    std::uint8_t mode = 0;
    std::vector<std::uint8_t> modeSets;
    std::uint32_t plus = 1;
    // leadState indexes this array directly by pair mode, so only modes 0 to 2 have an answer.
    std::array<std::uint8_t, 3> leads{0, 1, 1};
    std::vector<std::pair<int, int>> writes;
    std::uint32_t order = kDefaultWireOrder;
    // Bit k stands for wire k + 1; 0xFF makes all eight wires available.
    std::uint32_t available = 0xFF;
    std::set<std::pair<int, int>> balanced;
    bool running = false;
    Observable selection, balancedObs, map;

    void getPair(std::uint8_t& p, std::uint8_t& s) const override {
        p = primary;
        s = secondary;
    }
    bool getPendingPair(std::uint8_t& p, std::uint8_t& s) const override {
        p = pendingPrimary;
        s = pendingSecondary;
        return pending;
    }
    std::uint8_t getPairMode() const override { return mode; }
    void setPairMode(std::uint8_t m, bool) override {
        mode = m;
        modeSets.push_back(m);
    }
    std::uint32_t plusHW() const override { return plus; }
    std::uint8_t leadState(int pairMode) const override { return leads[static_cast<std::size_t>(pairMode)]; }
    // Besides being recorded, a write becomes the current pair, so a later getPair returns it;
    // every caller is expected to ask for 5 tries.
    int write(std::uint8_t p, std::uint8_t s, int tries, plat::Event*) override {
        writes.emplace_back(p, s);
        EXPECT_EQ(tries, 5);
        primary = p;
        secondary = s;
        return 1;
    }
    std::uint32_t wireOrder() const override { return order; }
    // Pairs are numbered row by row over positions i < j, 28 in all: pair 0 is positions 0 and 1,
    // and pair 7 is positions 1 and 2. Numbers outside 0 to 27 return false and leave a and b
    // untouched.
    bool pairToWires(int pair, std::uint8_t& a, std::uint8_t& b) const override {
        int n = 0;
        for (int i = 0; i < 8; ++i)
            for (int j = i + 1; j < 8; ++j, ++n)
                if (n == pair) {
                    a = wireAtPosition(i);
                    b = wireAtPosition(j);
                    return true;
                }
        return false;
    }
    std::uint8_t wireAtPosition(int position) const override {
        // Each position owns one nibble of the order, lowest nibble first, plus one: with order
        // 0x01234567, position 0 reads nibble 7 and gives wire 8.
        return static_cast<std::uint8_t>(((order >> (4 * position)) & 0xF) + 1);
    }
    bool isWireAvailable(std::uint8_t wire) const override {
        return wire >= 1 && wire <= 8 && (available & (1u << (wire - 1)));
    }
    void setAvailableWires(std::uint32_t mask, bool) override { available = mask; }
    bool isBalancedPair(std::uint8_t a, std::uint8_t b) const override {
        return balanced.count({a, b}) || balanced.count({b, a});
    }
    bool testRunning() const override { return running; }
    Observable& wirePairSelection() override { return selection; }
    Observable& balancedPairs() override { return balancedObs; }
    Observable& wireMap() override { return map; }
};
