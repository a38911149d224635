#pragma once
// The application's main frame over a device root of the test's own, its start-up finished, with the
// front-panel input and a modal runner of the test's kind.

#include "tests/shell/DoneStartup.h"
#include "tests/ui/UiTestSupport.h"

#include "shell/CMainFrame.h"
#include "shell/MainScreenInput.h"
#include "ui/AppFonts.h"
#include "ui/ShellSettings.h"

#include "platform/base/DeviceFileSystem.h"
#include "platform/base/Messages.h"
#include "platform/gui/ModalRunner.h"

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

template <class Runner>
class MainFrameTest : public guitest::GuiTest {
protected:
    // rootName: the device root's folder below the temporary folder, before the process id.
    explicit MainFrameTest(std::string rootName) : rootName_(std::move(rootName)) {}

    void SetUp() override {
        guitest::GuiTest::SetUp();
        AppFonts::create();
        ShellSettings::instance().testRunning.set(0, 0);
        root = std::filesystem::temp_directory_path() / (rootName_ + std::to_string(::getpid()));
        std::filesystem::remove_all(root);
        fs = std::make_shared<plat::DeviceFileSystem>(root);
        ASSERT_TRUE(fs->prepare());
        plat::DeviceFileSystem::setCurrent(fs);
        ASSERT_TRUE(frame.create(0));
        input = std::make_unique<MainScreenInput>(frame.mainScreen(), nullptr);
        plat::ModalRunner::setCurrent(&runner);
        plat::sendMessage(plat::mainWindow(), plat::WM_APP_STARTUP, 0, 0); // tab bar, page selector, DMM
        ASSERT_TRUE(frame.mainScreen().startupCompleted());
    }
    void TearDown() override {
        input.reset();
        if (frame.exists()) frame.destroy();
        plat::DeviceFileSystem::setCurrent(nullptr);
        std::filesystem::remove_all(root);
        guitest::GuiTest::TearDown();
    }

    DoneStartup startup;
    CMainFrame frame{startup};
    std::unique_ptr<MainScreenInput> input;
    Runner runner;
    std::filesystem::path root;
    std::shared_ptr<plat::DeviceFileSystem> fs;

private:
    std::string rootName_;
};
