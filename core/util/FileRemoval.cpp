/*
 * Removes files and folder trees through the current device file system. Each call trims its path
 * and fetches the file system anew. deletePath and deleteTree recurse into each other, deleting
 * entries depth-first before their folder. Failures are printed to the debug output under the
 * function's name and give 0.
 */
#include "core/util/FileRemoval.h"

#include "platform/base/DebugOutput.h"
#include "platform/base/DeviceFileSystem.h"

#include <memory>
#include <vector>

namespace core {

namespace {

// Strips spaces, tabs and line ends at both ends. A path made only of blanks becomes empty, which
// every caller refuses.
std::string trimmed(const std::string& path) {
    const char* const blanks = " \t\r\n";
    const std::size_t first = path.find_first_not_of(blanks);
    if (first == std::string::npos) return {};
    return path.substr(first, path.find_last_not_of(blanks) - first + 1);
}

std::shared_ptr<plat::DeviceFileSystem> device() {
    std::shared_ptr<plat::DeviceFileSystem> fs = plat::DeviceFileSystem::current();
    if (!fs) plat::debugf("FileRemoval", "no device file system\r\n");
    return fs;
}

// Turns a file-system status into 1 or 0, printing the status message on failure.
int report(const plat::FsStatus& status, const char* where) {
    if (status) return 1;
    plat::debugf(where, "%s\r\n", status.message().c_str());
    return 0;
}

} // namespace

int isFolder(const std::string& path, bool* isFolderFlag) {
    const auto fs = device();
    plat::DeviceEntry entry;
    if (!fs || !fs->entryInfo(path, entry)) return 0;
    if (isFolderFlag) *isFolderFlag = entry.isFolder;
    return 1;
}

int deleteFile(const std::string& path) {
    const std::string p = trimmed(path);
    const auto fs = device();
    if (p.empty() || !fs) return 0;
    return report(fs->removeFile(p), "deleteFile");
}

int deleteTree(const std::string& path) {
    const std::string p = trimmed(path);
    const auto fs = device();
    if (p.empty() || !fs) return 0;
    // A link named as the tree is not a folder of ours to empty: it would lead the walk elsewhere.
    plat::DeviceEntry self;
    if (!report(fs->entryInfo(p, self), "deleteTree")) return 0;
    if (self.isLink || !self.isFolder) {
        plat::debugf("deleteTree", "%s is not a folder\r\n", p.c_str());
        return 0;
    }
    std::vector<plat::DeviceEntry> entries;
    if (!report(fs->list(p, "*.*", entries), "deleteTree")) return 0;
    for (const plat::DeviceEntry& entry : entries) {
        if (entry.name == "." || entry.name == "..") continue;
        // Each entry goes back through deletePath, so a sub-folder recurses into deleteTree and a
        // link is removed as itself. The first failure stops the walk and leaves the remaining
        // entries and the folder in place.
        if (!deletePath(p + "\\" + entry.name)) return 0;
    }
    return report(fs->removeFolder(p), "deleteTree");
}

int deletePath(const std::string& path) {
    const std::string p = trimmed(path);
    const auto fs = device();
    if (p.empty() || !fs) return 0;
    plat::DeviceEntry entry;
    if (!report(fs->entryInfo(p, entry), "deletePath")) return 0;
    // A link is removed as itself, whatever it points at.
    if (entry.isFolder && !entry.isLink) return deleteTree(p);
    return deleteFile(p);
}

} // namespace core
