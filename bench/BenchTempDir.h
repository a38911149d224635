#pragma once
// A fresh folder for a benchmark's files, removed with everything in it when the object goes (a
// static one at the program's end): no run leaves its files behind.

#include <cstdlib>
#include <filesystem>
#include <string>

struct BenchTempDir {
    std::filesystem::path path;
    explicit BenchTempDir(const std::filesystem::path& under = std::filesystem::temp_directory_path()) {
        std::string pattern = (under / "vorne-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path = pattern;
    }
    ~BenchTempDir() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    BenchTempDir(const BenchTempDir&) = delete;
    BenchTempDir& operator=(const BenchTempDir&) = delete;
};
