/*
 * Maps a device path to a location under the directory in VORNE_ROOT, failing when that variable
 * is unset or empty or the path is empty.
 */
#include "jobdb/data/DevicePaths.h"

#include "platform/base/DebugOutput.h"

#include <cstdlib>
#include <filesystem>

namespace jobdb::DevicePaths {

bool toHost(std::string_view devicePath, std::string& hostPath) {
    const char* root = std::getenv("VORNE_ROOT");
    if (!root || !*root || devicePath.empty()) return false;
    std::filesystem::path p(root);
    std::string part;
    // Either slash splits the path; empty segments are skipped and a . or .. segment fails, so
    // \Jobs\a.db gives root/Jobs/a.db.
    for (char c : devicePath) {
        if (c == '\\' || c == '/') {
            if (!part.empty()) {
                if (part == "." || part == "..") return false;
                p /= part;
            }
            part.clear();
        } else {
            part += c;
        }
    }
    if (part.empty() || part == "." || part == "..") return false;
    p /= part;
    hostPath = p.string();
    return true;
}

} // namespace jobdb::DevicePaths
