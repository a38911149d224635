#pragma once
// Common base of every job-tree node, so a node can name its owner whatever kind that is.
// Kinds: 0 location, 1 target, 2 wire.
//
// A node is made by new or placed in a NodeArena; either way its owner deletes it, and the delete
// frees it or gives its place back to the arena.

#include <new>

class NodeArena;

class TreeNode {
public:
    virtual ~TreeNode() = default;
    virtual int kind() const = 0;

    // Destroys the node, then frees it or gives its place back to its arena.
    static void operator delete(TreeNode* node, std::destroying_delete_t);

private:
    friend class NodeArena;
    NodeArena* arena_ = nullptr;
};
