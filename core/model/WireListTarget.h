#pragma once
// A target that carries its own list of named wires; it owns them. Wire names are unique within
// the list (compared exactly, as the job file's UNIQUE constraint compares them).

#include "core/model/JobTreeNode.h"
#include "core/model/WireNode.h"

#include <memory>
#include <vector>

class WireListTarget : public JobTreeNode {
public:
    WireListTarget(std::string_view name, std::int64_t rowId) : JobTreeNode(name, rowId) {}
    int hasWireList() const override { return 1; }

    int getWireCount() const { return static_cast<int>(wires_.size()); }
    // Null outside 0..count-1.
    WireNode* getWire(int index) const;
    // Takes the wire and returns its index; -1 (the wire stays with the caller) for a null wire, an
    // index outside 0..count, or a name already in the list.
    int insertWire(std::unique_ptr<WireNode>& wire, int index);
    // At the end; 0 for a null wire, else the insert's result.
    int addWire(std::unique_ptr<WireNode>& wire);
    // Takes the wire out; destroyed when destroy is set, else handed back.
    std::unique_ptr<WireNode> removeWire(WireNode* wire, bool destroy);
    WireNode* findWire(std::string_view name) const;
    // Room for this many wires in all, for a load that knows how many come.
    void reserveWires(int count) { wires_.reserve(static_cast<std::size_t>(count)); }

private:
    std::vector<std::unique_ptr<WireNode>> wires_;
};
