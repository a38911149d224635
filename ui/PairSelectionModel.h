#pragma once
// What the pair strips, the pair lists and the test-screen base need of the instrument's pair model
// (the wire-pair selection, the wire map, the balanced pairs and the test-running value). The program
// installs DevicePairModel (over the device) before its main screen exists; until a model is installed,
// the strips draw nothing selected and taps do nothing.

#include "core/model/Observable.h"
#include "platform/base/Event.h"

#include <cstdint>

class PairSelectionModel {
public:
    virtual ~PairSelectionModel() = default;

    // The wire-pair selection.
    virtual void getPair(std::uint8_t& primary, std::uint8_t& secondary) const = 0;
    // The pair held as pending; true while the pending flag is 1.
    virtual bool getPendingPair(std::uint8_t& primary, std::uint8_t& secondary) const = 0;
    virtual std::uint8_t getPairMode() const = 0;
    virtual void setPairMode(std::uint8_t mode, bool notify) = 0;
    virtual std::uint32_t plusHW() const = 0;
    // The lead state of pair mode 1 (lead 12) or 2 (lead 11).
    virtual std::uint8_t leadState(int pairMode) const = 0;
    // The board request that selects the pair, with the given number of tries; 1 on success. Any thread;
    // a set cancel object ends the tries.
    virtual int write(std::uint8_t primary, std::uint8_t secondary, int tries, plat::Event* cancel) = 0;

    // The wire map.
    virtual std::uint32_t wireOrder() const = 0; // 0x76543210 is the default order
    virtual bool pairToWires(int pair, std::uint8_t& wireA, std::uint8_t& wireB) const = 0;
    virtual std::uint8_t wireAtPosition(int position) const = 0;
    virtual bool isWireAvailable(std::uint8_t wire) const = 0;
    virtual void setAvailableWires(std::uint32_t mask, bool notify) = 0;

    virtual bool isBalancedPair(std::uint8_t wireA, std::uint8_t wireB) const = 0;
    virtual bool testRunning() const = 0;

    // The observables the strips follow (events 10, 25 and 71).
    virtual Observable& wirePairSelection() = 0;
    virtual Observable& balancedPairs() = 0;
    virtual Observable& wireMap() = 0;

    static constexpr std::uint32_t kDefaultWireOrder = 0x76543210;

    static void install(PairSelectionModel* model);
    static PairSelectionModel* current();
};
