#pragma once
// The pair model of the running instrument: the strips, pair lists and test screens reach the device's
// wire-pair selection, wire map and balanced pairs through it, and the shell's test-running value.
// The application installs one before the main screen exists and removes it at exit.
//
//   DevicePairModel model;                     // over Device::instance()
//   PairSelectionModel::install(&model);

#include "ui/PairSelectionModel.h"

class Device;

class DevicePairModel : public PairSelectionModel {
public:
    DevicePairModel();
    explicit DevicePairModel(Device& device);

    void getPair(std::uint8_t& primary, std::uint8_t& secondary) const override;
    bool getPendingPair(std::uint8_t& primary, std::uint8_t& secondary) const override;
    std::uint8_t getPairMode() const override;
    void setPairMode(std::uint8_t mode, bool notify) override;
    std::uint32_t plusHW() const override;
    // The operator's "Wires To Test" choice for the lead: the shield choice for pair mode 1 (lead 12),
    // the earth choice for pair mode 2 (lead 11); 0 all available wires, 1 the selected wire, 2 none.
    // Any other mode has no lead: 2.
    std::uint8_t leadState(int pairMode) const override;
    int write(std::uint8_t primary, std::uint8_t secondary, int tries, plat::Event* cancel) override;

    std::uint32_t wireOrder() const override;
    // The 28 pairs of the eight wires in the operator's order, whatever the pair mode: the strips and
    // pair lists that ask always show wire pairs (the lead strips go by wireAtPosition).
    bool pairToWires(int pair, std::uint8_t& wireA, std::uint8_t& wireB) const override;
    // 0 for a position outside 0..7.
    std::uint8_t wireAtPosition(int position) const override;
    bool isWireAvailable(std::uint8_t wire) const override;
    void setAvailableWires(std::uint32_t mask, bool notify) override;

    bool isBalancedPair(std::uint8_t wireA, std::uint8_t wireB) const override;
    bool testRunning() const override;

    Observable& wirePairSelection() override;
    Observable& balancedPairs() override;
    Observable& wireMap() override;

private:
    Device& device_;
};
