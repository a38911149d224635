#pragma once
// What the board jobs of a test did, in order, from any thread.

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

class StepTrace {
public:
    void add(const std::string& step) {
        std::lock_guard lock(mutex_);
        steps_.push_back(step);
    }
    std::vector<std::string> steps() const {
        std::lock_guard lock(mutex_);
        return steps_;
    }
    long count(const std::string& step) const {
        const auto s = steps();
        return static_cast<long>(std::count(s.begin(), s.end(), step));
    }
    bool has(const std::string& step) const { return count(step) > 0; }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> steps_;
};
