/*
 * Destroying delete for tree nodes: frees the node itself or gives its slot back to its arena.
 */
#include "core/model/TreeNode.h"

#include "core/model/NodeArena.h"

void TreeNode::operator delete(TreeNode* node, std::destroying_delete_t) {
    NodeArena* const arena = node->arena_;
    // Both the arena and the whole object's address are read before the destructor runs, because
    // afterwards the dynamic type is gone.
    void* const whole = dynamic_cast<void*>(node);
    node->~TreeNode();
    if (arena)
        arena->release();
    else
        ::operator delete(whole);
}
