/*
 * Runs each non-empty part: the first on the caller, the rest on threads of their own (or on the
 * caller when no thread can be made), then waits for all.
 */
#include "core/model/SideBySide.h"

#include <system_error>
#include <thread>

void SideBySide::run(const std::vector<Part>& parts) {
    std::vector<std::thread> threads;
    std::vector<const Part*> onCaller;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (!parts[i]) continue;
        if (i == 0) {
            onCaller.push_back(&parts[i]);
            continue;
        }
        try {
            threads.emplace_back(parts[i]);
        } catch (const std::system_error&) {
            onCaller.push_back(&parts[i]);
        }
    }
    // These run in order only after every thread has started, so the caller's parts never delay
    // the others.
    for (const Part* part : onCaller)
        (*part)();
    for (auto& t : threads)
        t.join();
}
