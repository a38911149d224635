#pragma once
// Shared pieces of the board-model tests: an observer that counts, and replies fed into a link as the
// reader thread would hand them over.

#include "core/model/Observer.h"

#include "tests/core/comm/TestLinks.h"

#include <atomic>

namespace boards_test {

class CountingObserver : public Observer {
public:
    void update(std::int32_t) override { ++count; }
    std::atomic<int> count{0};
};

template <class Link>
void feed(Link& link, const char* address, std::uint8_t code, const testlinks::Bytes& data) {
    const testlinks::Bytes f = testlinks::frame(address, code, data);
    link.addToCommBuffer(f.data(), f.size());
}

} // namespace boards_test
