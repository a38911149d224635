#pragma once
// A target whose wires are the instrument's 8 connector wires, with a mask of those available
// (bit n = wire n + 1).

#include "core/model/JobTreeNode.h"

#include <cstdint>

class WireMaskTarget : public JobTreeNode {
public:
    WireMaskTarget(std::string_view name, std::uint8_t mask, std::int64_t rowId)
        : JobTreeNode(name, rowId), mask_(mask) {}
    int hasWireList() const override { return 0; }
    std::uint8_t getAvailableWires() const { return mask_; }
    void setAvailableWires(std::uint8_t mask) { mask_ = mask; }

private:
    std::uint8_t mask_;
};
