#pragma once
// Whether the program may make and write files in a host folder, as the host answers it. The superuser
// is granted every folder whatever its permissions, and a read-only medium cannot be mounted everywhere:
// there a refusal put in the host's place lets the program's answer to one be seen.

#include <filesystem>

namespace plat {

class HostWriteAccess {
public:
    // 0 when the folder may be written, else the reason it may not (EACCES, EROFS, ...).
    static int refusal(const std::filesystem::path& folder);
    // Every folder at or below `top` is refused with `error` in the host's place; an empty `top` or error
    // 0 gives the host its word back.
    static void refuseBelow(const std::filesystem::path& top, int error);
};

} // namespace plat
