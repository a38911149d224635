#pragma once
// A GUI test with a device root of its own (below $VORNE_TEST_OUT, else the temporary folder, named after
// the test) made current, the application's fonts, and the main window a screen posts to.

#include "tests/platform/gui/GuiTestApp.h"
#include "tests/screens/support/ScreenMainWindow.h"

#include "core/model/BoardScheduler.h"
#include "platform/base/DeviceFileSystem.h"
#include "platform/gui/Window.h"
#include "ui/AppFonts.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace screentest {

class DeviceRootTest : public guitest::GuiTest {
protected:
    void SetUp() override {
        guitest::GuiTest::SetUp();
        // A test before may have closed the program's board work as the exit and Power Off do, with
        // its last jobs cancelled: every test starts with the line empty and open.
        ASSERT_TRUE(BoardScheduler::instance().waitIdle(60000));
        BoardScheduler::instance().reopen();
        AppFonts::create();
        ASSERT_TRUE(main.createMessageOnly());
        plat::setMainWindow(main.hwnd());
        const char* base = std::getenv("VORNE_TEST_OUT");
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        root = std::filesystem::path(base && *base ? std::string(base)
                                                   : std::filesystem::temp_directory_path().string()) /
               ("vorne-" + std::string(test->test_suite_name()) + "-" + std::to_string(::getpid()) + "-" +
                test->name());
        std::filesystem::remove_all(root);
        fs = std::make_shared<plat::DeviceFileSystem>(root);
        ASSERT_TRUE(fs->prepare().ok());
        plat::DeviceFileSystem::setCurrent(fs);
    }

    void TearDown() override {
        plat::setMainWindow(0);
        main.destroyWindow();
        plat::DeviceFileSystem::setCurrent(nullptr);
        std::filesystem::remove_all(root);
        guitest::GuiTest::TearDown();
    }

    ScreenMainWindow main;
    std::filesystem::path root;
    std::shared_ptr<plat::DeviceFileSystem> fs;
};

} // namespace screentest
