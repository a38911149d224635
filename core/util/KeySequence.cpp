#include "core/util/KeySequence.h"

namespace core {

int KeySequence::feed(std::uint32_t key) {
    if (codes_.empty()) return 0;
    // A mismatch restarts at the first code and retries the key there, so "1 1 2" fed "1 1 1" ends
    // at position 1.
    if (key != codes_[static_cast<std::size_t>(position_)]) {
        position_ = 0;
        if (key != codes_[0]) return 0;
    }
    if (++position_ == static_cast<int>(codes_.size())) {
        position_ = 0;
        return 1;
    }
    return 0;
}

} // namespace core
