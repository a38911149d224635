/*
 * Answers whether a folder may be written: a refusal set by refuseBelow, kept under one lock, wins
 * for folders at or below its top; any other folder gets the host's answer from access(W_OK),
 * returned as its errno.
 */
#include "platform/base/HostWriteAccess.h"

#include <cerrno>
#include <mutex>

#include <unistd.h>

namespace plat {

namespace {

std::mutex gMutex;
std::filesystem::path gTop;
int gError = 0;

// Purely lexical: top itself gives "." and counts, /a/b below /a gives "b", and /x gives "../x"
// and does not.
bool atOrBelow(const std::filesystem::path& folder, const std::filesystem::path& top) {
    const std::filesystem::path relative = folder.lexically_normal().lexically_relative(top.lexically_normal());
    return !relative.empty() && *relative.begin() != "..";
}

} // namespace

int HostWriteAccess::refusal(const std::filesystem::path& folder) {
    {
        std::lock_guard lock(gMutex);
        if (gError != 0 && !gTop.empty() && atOrBelow(folder, gTop)) return gError;
    }
    return ::access(folder.c_str(), W_OK) == 0 ? 0 : errno;
}

void HostWriteAccess::refuseBelow(const std::filesystem::path& top, int error) {
    std::lock_guard lock(gMutex);
    gTop = top;
    gError = error;
}

} // namespace plat
