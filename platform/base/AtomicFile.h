#pragma once
// Host files replaced in one step: the new contents go to a temporary file in the same folder, are
// flushed to the disk, and are renamed over the target; the folder is flushed too. A crash leaves
// either the old file or the new one, never a torn mix, and at worst its temporary beside it, which
// the next start-up removes. A file being filled is held (flock) by its writer for as long as it is
// filled, so that a sweep in any process, this one included, passes it by; the lock goes with the
// writer, killed or not.

#include "platform/base/FsStatus.h"

#include <cstddef>
#include <filesystem>
#include <string>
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
    // no write in any process holds). The number removed.
    static int removeLeftovers(const std::filesystem::path& hostFolder);

    // A new file from mkstemp's pattern (its XXXXXX replaced in `pattern`), held by the returned
    // descriptor until it is closed; -1 with errno on failure.
    static int createHeld(std::string& pattern);
    // Removes the regular file unless a process holds `holder` (the file itself, or the file it
    // belongs to, such as a journal's job); a holder that is gone holds nothing. True when removed.
    static bool removeUnlessHeld(const std::filesystem::path& file, const std::filesystem::path& holder);
    static bool removeUnlessHeld(const std::filesystem::path& file) { return removeUnlessHeld(file, file); }

private:
    template <class Fill> static FsStatus replace(const std::filesystem::path& hostPath, Fill&& fill);
};

} // namespace plat
