#pragma once
// Holds two locks at once for a copy from one results store into another; one lock when both sides
// share it. std::lock takes them in a deadlock-free order whatever order the callers name them in.

#include <mutex>

namespace jobdb {

class DualLock {
public:
    DualLock(std::mutex& a, std::mutex& b) : a_(a), b_(&a == &b ? nullptr : &b) {
        if (b_)
            std::lock(a_, *b_);
        else
            a_.lock();
    }
    ~DualLock() {
        a_.unlock();
        if (b_) b_->unlock();
    }
    DualLock(const DualLock&) = delete;
    DualLock& operator=(const DualLock&) = delete;

private:
    std::mutex& a_;
    std::mutex* b_;
};

} // namespace jobdb
