#pragma once
// One block of memory for the many nodes a job's load makes at once, in place of an allocation a node.
// A node placed here is owned, moved and deleted as any other (TreeNode's delete gives its place back):
// the block lives while its maker holds it or any node placed in it lives, so a node detached and kept
// after its tree was cleared stays valid. Places are not reused; the block goes with its last node.

#include "core/model/TreeNode.h"

#include <atomic>
#include <cstddef>
#include <memory>
#include <new>
#include <utility>

class NodeArena {
public:
    // Room for `bytes` of nodes, each place rounded up as roomFor rounds it. The maker's hold is
    // given back by the handle's end.
    struct Release {
        void operator()(NodeArena* arena) const { arena->release(); }
    };
    using Handle = std::unique_ptr<NodeArena, Release>;
    static Handle create(std::size_t bytes);

    // What one node of this type takes in the block.
    template <class Node> static constexpr std::size_t roomFor() {
        return (sizeof(Node) + kAlign - 1) / kAlign * kAlign;
    }

    // The node in the block, or on its own when the block is full.
    template <class Node, class... Args> std::unique_ptr<Node> make(Args&&... args) {
        constexpr std::size_t room = roomFor<Node>();
        static_assert(alignof(Node) <= kAlign);
        if (size_ - used_ < room) return std::make_unique<Node>(std::forward<Args>(args)...);
        Node* node = ::new (data() + used_) Node(std::forward<Args>(args)...);
        used_ += room;
        live_.fetch_add(1, std::memory_order_relaxed);
        static_cast<TreeNode*>(node)->arena_ = this;
        return std::unique_ptr<Node>(node);
    }

    // A node's place given back (from TreeNode's delete), or the maker's hold; the last frees the block.
    void release();

private:
    static constexpr std::size_t kAlign = alignof(std::max_align_t);
    explicit NodeArena(std::size_t bytes) : size_(bytes) {}
    char* data();

    std::atomic<std::size_t> live_{1}; // the maker's hold, then one a node
    std::size_t used_ = 0;
    const std::size_t size_;
};

inline char* NodeArena::data() {
    constexpr std::size_t header = (sizeof(NodeArena) + kAlign - 1) / kAlign * kAlign;
    return reinterpret_cast<char*>(this) + header;
}
