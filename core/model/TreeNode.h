#pragma once
// Common base of every job-tree node, so a node can name its owner whatever kind that is.
// Kinds: 0 location, 1 target, 2 wire.

class TreeNode {
public:
    virtual ~TreeNode() = default;
    virtual int kind() const = 0;
};
