#pragma once
// A named wire of a wire-list target.

#include "core/model/JobTreeNode.h"

class WireNode : public JobTreeNode {
public:
    WireNode(std::string_view name, std::int64_t rowId) : JobTreeNode(name, rowId) {}
    int kind() const override { return 2; }
    int hasWireList() const override { return 0; }
};
