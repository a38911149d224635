/*
 * Creates a uniquely named folder under the system temp directory when built, and deletes it with
 * its contents when destroyed, ignoring removal errors.
 */
#pragma once
// A fresh folder for one test's files, removed afterwards.

#include <cstdlib>
#include <filesystem>
#include <string>

class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vorne-jobdb-XXXXXX").string();
        // mkdtemp rewrites the X's in place, so it needs pattern's writable buffer.
        path_ = ::mkdtemp(pattern.data());
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};
