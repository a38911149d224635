/*
 * Keeps a registry, under one mutex, of writes that have begun but not finished, keyed by
 * increasing ids, along with a flag that is set when the end begins. Once the flag is set, each
 * write's start and outcome are logged, and tellUnfinished empties the registry and logs what is
 * left. Logging always happens after the mutex is released.
 */
#include "platform/base/WriteLog.h"

#include "platform/base/DebugOutput.h"

#include <map>
#include <mutex>
#include <utility>

namespace plat {

namespace {

struct Entry {
    std::string what;
    std::string kept;
};

std::mutex g_mutex;
std::map<std::uint64_t, Entry> g_underWay;
std::uint64_t g_next = 1;
bool g_ending = false;

} // namespace

WriteLog::Write::Write(std::string what, std::string kept) {
    std::unique_lock lock(g_mutex);
    id_ = g_next++;
    const bool tell = g_ending;
    // The name is copied before it is moved into the map, so it can still be logged once the lock
    // is released.
    const std::string told = tell ? what : std::string();
    g_underWay.emplace(id_, Entry{std::move(what), std::move(kept)});
    lock.unlock();
    if (tell) logAlways("WriteLog", "%s: being written", told.c_str());
}

WriteLog::Write::~Write() {
    if (!ended_) done(false, "ended before it was written");
}

void WriteLog::Write::done(bool written, std::string_view why) {
    // Only the first call counts, so the destructor's call after an explicit done() does nothing.
    if (ended_) return;
    ended_ = true;
    std::unique_lock lock(g_mutex);
    const auto it = g_underWay.find(id_);
    if (it == g_underWay.end()) return; // told as still being written already: the process is going
    const Entry entry = std::move(it->second);
    g_underWay.erase(it);
    const bool tell = g_ending;
    lock.unlock();
    if (!tell) return;
    if (written)
        logAlways("WriteLog", "%s: written", entry.what.c_str());
    else
        logAlways("WriteLog", "%s: NOT written (%.*s)", entry.what.c_str(), static_cast<int>(why.size()),
                  why.data());
}

void WriteLog::endBegins() {
    std::lock_guard lock(g_mutex);
    g_ending = true;
}

bool WriteLog::ending() {
    std::lock_guard lock(g_mutex);
    return g_ending;
}

int WriteLog::tellUnfinished() {
    std::map<std::uint64_t, Entry> left;
    {
        std::lock_guard lock(g_mutex);
        // Swapping empties the registry, so a later done() for these writes finds nothing and logs
        // nothing.
        left.swap(g_underWay);
    }
    for (const auto& [id, entry] : left)
        logAlways("WriteLog", "%s: still being written at the end (%s)", entry.what.c_str(),
                  entry.kept.c_str());
    return static_cast<int>(left.size());
}

void WriteLog::reset() {
    std::lock_guard lock(g_mutex);
    g_underWay.clear();
    g_ending = false;
}

} // namespace plat
