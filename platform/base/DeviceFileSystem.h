#pragma once
// The device's file system below a host folder, the device root. The system's code keeps device paths
// such as "\kzo\settings.db", "\CF\jobs\a.VRN" or "\usb\x.bmp"; only this class turns them into host
// paths. Each component is matched case-insensitively like the device's FAT volumes: an existing entry
// of any case is reused, a new one keeps the case it is given. Names the device could not hold ("."
// and "..", characters FAT refuses, over-long names or paths) are refused with a message, and no
// symbolic link is ever followed out of the root.

#include "platform/base/FsStatus.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

struct DeviceEntry {
    std::string name;      // as stored on the host
    bool isFolder = false; // for a link: the kind of its target inside the root; false otherwise
    bool isLink = false;
    std::uint64_t size = 0;
    std::int64_t modifiedMs = 0; // last write, milliseconds since 1970 (UTC)
};

class DeviceFileSystem {
public:
    static constexpr std::size_t kMaxName = 255; // characters of one component
    static constexpr std::size_t kMaxPath = 260; // characters of a path, with its terminating zero

    // The root need not exist yet; prepare() makes it.
    explicit DeviceFileSystem(const std::filesystem::path& root);
    const std::filesystem::path& root() const { return root_; }

    // The process-wide device; null until the program (or a test) sets one.
    static void setCurrent(std::shared_ptr<DeviceFileSystem> device);
    static std::shared_ptr<DeviceFileSystem> current();

    // The root the program uses: the command line's --root, else $VORNE_ROOT, else
    // $XDG_DATA_HOME/vorne, else ~/.local/share/vorne.
    static std::filesystem::path chooseRoot(std::string_view commandLineRoot);
    // The DIR of "--root DIR" or "--root=DIR" among the arguments; empty when absent.
    static std::string rootArgument(int argc, const char* const* argv);
    // Makes the root and its kzo/, windows/, CF/ and USB/ folders when missing (first run).
    FsStatus prepare() const;

    // Splits a device path into checked components; "\" and "/" both separate, a leading one is optional.
    static FsStatus split(std::string_view devicePath, std::vector<std::string>& components);
    // Checks one name (or, with wildcards allowed, a search pattern) against what FAT can hold.
    static FsStatus checkName(std::string_view name, bool allowWildcards = false);
    // Case-insensitive comparison of two names, as FAT compares them.
    static bool sameName(std::string_view a, std::string_view b);
    // Search-pattern match as the device's file search does: '*' and '?', case-insensitive, and
    // "name.*" also finds "name" (so "*.*" finds every entry).
    static bool matchPattern(std::string_view pattern, std::string_view name);

    // The host path of a device path. Components that exist are taken in their stored case; links on
    // the way are followed only while they stay inside the root; a link as the last component is kept
    // as the link itself.
    FsStatus toHost(std::string_view devicePath, std::filesystem::path& hostPath) const;

    bool exists(std::string_view devicePath) const;
    bool isFolder(std::string_view devicePath) const;
    // What is at the path; fails when nothing is.
    FsStatus entryInfo(std::string_view devicePath, DeviceEntry& entry) const;
    // The entries of a folder whose names match the pattern, sorted by name.
    FsStatus list(std::string_view folder, std::string_view pattern, std::vector<DeviceEntry>& entries) const;

    // Copies a file's content and last-write time through a temporary file renamed into place.
    FsStatus copy(std::string_view from, std::string_view to, bool failIfExists) const;
    // Whether both paths name one existing file or folder (same host file, whatever the spelling).
    bool sameFile(std::string_view a, std::string_view b) const;
    // Renames a file or folder; fails when the target exists, even one made in the meantime.
    FsStatus move(std::string_view from, std::string_view to) const;
    // Removes a file or a link (never a link's target); fails on a folder. A read-only file (no owner
    // write permission, FAT's read-only attribute) is neither removed nor overwritten.
    FsStatus removeFile(std::string_view devicePath) const;
    // Makes one folder; its parent must exist.
    FsStatus createFolder(std::string_view devicePath) const;
    // Removes an empty folder.
    FsStatus removeFolder(std::string_view devicePath) const;
    // Removes a file, or a folder with everything below it (links removed, never followed); stops at
    // the first failure.
    FsStatus removeTree(std::string_view devicePath) const;
    FsStatus readFile(std::string_view devicePath, std::vector<std::uint8_t>& contents) const;
    // Replaces the file in one step (temporary file, flush, rename).
    FsStatus writeFile(std::string_view devicePath, const void* data, std::size_t size) const;

private:
    bool insideRoot(const std::filesystem::path& canonical) const;
    // The root itself (an empty path, or only separators) is never removed, renamed or overwritten.
    static FsStatus refuseRoot(std::string_view devicePath);
    // followLast: a link as the last component must lead inside the root too (for operations that
    // reach through it); without it the link itself is the subject (delete, rename, describe).
    FsStatus resolve(std::string_view devicePath, std::filesystem::path& hostPath, bool& found,
                     bool followLast = true) const;
    FsStatus hostEntry(std::string_view devicePath, std::filesystem::path& hostPath,
                       bool followLast = true) const;
    DeviceEntry describe(const std::filesystem::path& hostPath) const;

    std::filesystem::path root_;
    std::filesystem::path canonicalRoot_;
};

} // namespace plat
