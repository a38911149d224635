/*
 * Moves the capture file to the first free name among the target and its numbered variants, never
 * overwriting. Any error other than a taken name stops at once with its message.
 */
#include "voip/CaptureFileSave.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>

namespace voip {

namespace {

constexpr int kMaxSuffix = 999;

std::filesystem::path withSuffix(const std::filesystem::path& to, int n) {
    if (n < 2) return to;
    std::filesystem::path p = to;
    // For example, "cap.pcap" with n = 3 becomes "cap_3.pcap"; n = 1 keeps the name as given.
    p.replace_filename(to.stem().string() + "_" + std::to_string(n) + to.extension().string());
    return p;
}

} // namespace

CaptureFileSave CaptureFileSave::move(const std::filesystem::path& from, const std::filesystem::path& to) {
    CaptureFileSave result;
    if (from.empty() || to.empty()) {
        result.message = "No capture file to save.";
        return result;
    }
    for (int n = 1; n <= kMaxSuffix; ++n) {
        const std::filesystem::path target = withSuffix(to, n);
        // RENAME_NOREPLACE: a plain rename would replace an earlier capture of the same name.
        if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
            result.saved = true;
            result.savedAs = target;
            return result;
        }
        // EEXIST moves on to the next suffix, up to _999.
        if (errno != EEXIST) {
            result.message = std::string("Save failed: ") + std::strerror(errno);
            return result;
        }
    }
    result.message = "Save failed: no free file name.";
    return result;
}

} // namespace voip
