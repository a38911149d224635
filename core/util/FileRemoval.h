#pragma once
// Files and folders on the device by device path ("\CF\jobs\old"): kind queries and removal.
// Everything stays inside the device root; a symbolic link is removed as itself and never followed.
// Results are 1 on success, 0 on failure.

#include <string>

namespace core {

// 1 when the path exists; the flag tells whether it is a folder.
int isFolder(const std::string& path, bool* isFolderFlag);
// Trims the path and deletes that file; an empty path gives 0.
int deleteFile(const std::string& path);
// Trims the path, deletes every entry of the folder (stopping at the first failure), then the folder.
int deleteTree(const std::string& path);
// Trims the path; a folder goes through deleteTree, anything else through deleteFile; empty gives 0.
int deletePath(const std::string& path);

} // namespace core
