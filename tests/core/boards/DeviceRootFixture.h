#pragma once
// A device root of its own for each test, set as the process-wide device file system.

#include "platform/base/DeviceFileSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace boards_test {

struct DeviceRoot : ::testing::Test {
    std::filesystem::path root;
    void SetUp() override {
        const char* base = std::getenv("VORNE_TEST_OUT");
        const std::filesystem::path parent = base && *base ? base : std::filesystem::temp_directory_path();
        root = parent / ("vorne-boards-" + std::to_string(::getpid()) + "-" +
                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
        auto fs = std::make_shared<plat::DeviceFileSystem>(root);
        ASSERT_TRUE(fs->prepare().ok());
        plat::DeviceFileSystem::setCurrent(fs);
    }
    void TearDown() override {
        plat::DeviceFileSystem::setCurrent(nullptr);
        std::filesystem::remove_all(root);
    }
    void writeDevice(const std::string& path, const std::vector<std::uint8_t>& bytes) {
        ASSERT_TRUE(plat::DeviceFileSystem::current()->writeFile(path, bytes.data(), bytes.size()).ok());
    }
};

// A decoder file as the tests make them: manufacturer and model first, then a pattern.
inline std::vector<std::uint8_t> decoderBytes(std::uint8_t manufacturer, std::uint8_t model,
                                              std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>((i * 7 + 3) ^ (i >> 8));
    if (size > 0) bytes[0] = manufacturer;
    if (size > 1) bytes[1] = model;
    return bytes;
}

} // namespace boards_test
