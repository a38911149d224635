#include "RuntimeDir.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A folder the user alone may enter: made so, or found so (its mode put right when it is the user's).
bool privateFolder(const std::string& path) {
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return false;
    if ((st.st_mode & 0777) != 0700 && ::chmod(path.c_str(), 0700) != 0) return false;
    return true;
}

} // namespace

void RuntimeDir::ensure() {
    if (const char* set = std::getenv("XDG_RUNTIME_DIR"); set && *set) return;
    std::error_code ec;
    const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
    if (ec) return;
    const std::string path = (temp / ("vorne-runtime-" + std::to_string(::geteuid()))).string();
    if (privateFolder(path)) ::setenv("XDG_RUNTIME_DIR", path.c_str(), 1);
}
