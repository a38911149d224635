/*
 * A single process-wide holder, guarded by one mutex, of the replay file path and its chosen flag;
 * choose sets both, clear resets both, and the getters return copies.
 */
#include "voip/PcapFileChoice.h"

namespace voip {

PcapFileChoice& PcapFileChoice::instance() {
    static PcapFileChoice choice;
    return choice;
}

void PcapFileChoice::choose(std::string path) {
    std::lock_guard lock(mutex_);
    path_ = std::move(path);
    chosen_ = true;
}

void PcapFileChoice::clear() {
    std::lock_guard lock(mutex_);
    path_.clear();
    chosen_ = false;
}

bool PcapFileChoice::chosen() const {
    std::lock_guard lock(mutex_);
    return chosen_;
}

std::string PcapFileChoice::path() const {
    std::lock_guard lock(mutex_);
    return path_;
}

} // namespace voip
