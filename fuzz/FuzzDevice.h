#pragma once
// A scratch device root for the file fuzz targets: its folders, a registry, and a main window on a
// headless UI loop that runs the database operations' progress dialogs, as the program's own does.
// The root lies in memory (/dev/shm) where the host has it, so the stores' full syncs cost nothing, and
// is removed when the process ends.

#include "platform/base/DeviceFileSystem.h"
#include "platform/base/FakeUiLoop.h"
#include "platform/base/Messages.h"
#include "platform/base/Registry.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <fcntl.h>
#include <unistd.h>

namespace fuzzdevice {

inline std::filesystem::path& rootPath() {
    static std::filesystem::path root;
    return root;
}

// Made once per process; returns the host folder of the device root.
inline const std::filesystem::path& root() {
    static const bool made = [] {
        std::error_code ec;
        const std::filesystem::path memory = "/dev/shm";
        const std::filesystem::path base =
            std::filesystem::is_directory(memory, ec) && ::access(memory.c_str(), W_OK) == 0
                ? memory
                : std::filesystem::temp_directory_path();
        std::string pattern = (base / "vorne-fuzz-XXXXXX").string();
        rootPath() = ::mkdtemp(pattern.data());
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(rootPath(), ec);
        });
        ::setenv("VORNE_ROOT", rootPath().c_str(), 1);
        auto device = std::make_shared<plat::DeviceFileSystem>(rootPath());
        device->prepare();
        plat::DeviceFileSystem::setCurrent(device);
        auto registry = std::make_shared<plat::Registry>();
        // The registry the code under test reads and writes is not what these targets feed it: it is
        // kept in memory, seeded as a new store is, without a file to lock and sync at every value.
        registry->open(":memory:");
        plat::Registry::setCurrent(registry);
        static plat::FakeUiLoop loop;
        plat::setMainWindow(
            loop.createWindow([](std::uint32_t msg, plat::WParam, plat::LParam l) -> plat::LResult {
                if (msg == plat::WM_APP_RUN_MODAL)
                    return reinterpret_cast<plat::ModalRequest*>(l)->runModal();
                return 0;
            }));
        return true;
    }();
    (void)made;
    return rootPath();
}

// Writes the input as a file below the root (relative host path), replacing what was there along
// with any journal a previous input left. The bytes go over the previous input in place and the file
// is then cut to their length: a memory file keeps its pages that way, rather than freeing them and
// allocating and zeroing them again for every input.
inline void writeFile(const std::string& relative, const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file = root() / relative;
    ::unlink((file.string() + "-journal").c_str());
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return;
    std::size_t written = 0;
    while (written < size) {
        const ssize_t n = ::pwrite(fd, data + written, size - written, static_cast<off_t>(written));
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
    }
    [[maybe_unused]] const int cut = ::ftruncate(fd, static_cast<off_t>(written));
    ::close(fd);
}

} // namespace fuzzdevice
