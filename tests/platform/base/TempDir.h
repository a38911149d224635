/*
 * Makes one new, uniquely named folder per test, under the base folder named in the environment or
 * else the system temp folder, and deletes it with everything in it on destruction.
 */
#pragma once
// A fresh folder for one test, removed with everything in it afterwards.

#include <cstdlib>
#include <filesystem>
#include <string>

namespace testing_support {

class TempDir {
public:
    TempDir() {
        const char* base = std::getenv("VORNE_TEST_OUT");
        std::filesystem::path parent = base && *base ? base : std::filesystem::temp_directory_path();
        std::filesystem::create_directories(parent);
        std::string pattern = (parent / "vorne-XXXXXX").string();
        // mkdtemp fills in the six X characters and creates the folder in one step, so concurrent
        // tests get distinct folders.
        path_ = ::mkdtemp(pattern.data());
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace testing_support
