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
#include <fstream>
#include <memory>
#include <string>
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
        registry->open(rootPath() / "registry.db");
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
// with any journal a previous input left.
inline void writeFile(const std::string& relative, const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file = root() / relative;
    std::error_code ec;
    std::filesystem::remove(file.string() + "-journal", ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

} // namespace fuzzdevice
