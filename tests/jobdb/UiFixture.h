#pragma once
// A UI thread without Qt whose main window runs WM_APP+12 requests modally, a device root in a
// fresh folder, and helpers to look at a file with the sqlite3 command-line tool.

#include "tests/jobdb/TempDir.h"

#include "platform/base/DeviceFileSystem.h"
#include "platform/base/FakeUiLoop.h"
#include "platform/base/Messages.h"
#include "platform/base/Registry.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        main_ = loop_.createWindow([](std::uint32_t msg, plat::WParam, plat::LParam l) -> plat::LResult {
            if (msg == plat::WM_APP_RUN_MODAL) return reinterpret_cast<plat::ModalRequest*>(l)->runModal();
            return 0;
        });
        plat::setMainWindow(main_);
        // The device root, its folders, and a registry seeded as the device ships it.
        ::setenv("VORNE_ROOT", dir_.path().c_str(), 1);
        auto device = std::make_shared<plat::DeviceFileSystem>(dir_.path());
        ASSERT_TRUE(device->prepare().ok());
        plat::DeviceFileSystem::setCurrent(device);
        registry_ = std::make_shared<plat::Registry>();
        ASSERT_EQ(registry_->open(dir_.path() / "registry.db"), plat::ERROR_SUCCESS);
        plat::Registry::setCurrent(registry_);
    }
    void TearDown() override {
        plat::setMainWindow(0);
        plat::Registry::setCurrent(nullptr);
        plat::DeviceFileSystem::setCurrent(nullptr);
        ::unsetenv("VORNE_ROOT");
    }

    std::string host(const std::string& relative) const { return dir_.file(relative); }

    // The sqlite3 tool's output for one statement on a file (";"-separated columns, lines joined by "\n").
    static std::string sqlite3Cli(const std::string& file, const std::string& sql) {
        const std::string command = "sqlite3 -separator ';' '" + file + "' \"" + sql + "\" 2>&1";
        std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
        std::string out;
        std::array<char, 512> buffer{};
        while (pipe && std::fgets(buffer.data(), buffer.size(), pipe.get()))
            out += buffer.data();
        while (!out.empty() && out.back() == '\n')
            out.pop_back();
        return out;
    }

    TempDir dir_;
    plat::FakeUiLoop loop_;
    plat::Hwnd main_ = 0;
    std::shared_ptr<plat::Registry> registry_;
};
