/*
 * Places the arena header and node space in one allocation, which is freed by whichever release
 * drops the last hold.
 */
#include "core/model/NodeArena.h"

NodeArena::Handle NodeArena::create(std::size_t bytes) {
    constexpr std::size_t header = (sizeof(NodeArena) + kAlign - 1) / kAlign * kAlign;
    void* block = ::operator new(header + bytes);
    return Handle(::new (block) NodeArena(bytes));
}

void NodeArena::release() {
    if (live_.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
    this->~NodeArena();
    ::operator delete(static_cast<void*>(this));
}
