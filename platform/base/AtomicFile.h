#pragma once
// Host files replaced in one step: the new contents go to a temporary file in the same folder, are
// flushed to the disk, and are renamed over the target; the folder is flushed too. A crash leaves
// either the old file or the new one, never a torn mix, and at worst its temporary beside it, which
// the next start-up removes.

#include "platform/base/FsStatus.h"

#include <cstddef>
#include <filesystem>
#include <string_view>

namespace plat {

class AtomicFile {
public:
    // Writes size bytes to hostPath, replacing any file there.
    static FsStatus write(const std::filesystem::path& hostPath, const void* data, std::size_t size);
    // Copies the regular file `from` to `to` the same way; `to` is replaced when it exists.
    // Copies the content and keeps the source's last-write time.
    static FsStatus copy(const std::filesystem::path& from, const std::filesystem::path& to);

    // The name of a temporary this class writes: ".vorne-tmp" and mkstemp's six letters or digits.
    static bool isTemporaryName(std::string_view fileName);
    // Removes the temporaries a killed write left in the host folder (regular files of that name that
    // no write of this process is filling). The number removed.
    static int removeLeftovers(const std::filesystem::path& hostFolder);

private:
    template <class Fill> static FsStatus replace(const std::filesystem::path& hostPath, Fill&& fill);
};

} // namespace plat
