// One program a device root: the hold refuses a second taker while it lasts, is gone with its holder,
// and stays with a program started from the holder (which writes below the root too) until that one ends.

#include "platform/base/RootLock.h"

#include "tests/platform/base/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

TEST(RootLock, ASecondTakerIsRefusedWhileTheRootIsHeld) {
    testing_support::TempDir dir;
    const std::filesystem::path root = dir.path() / "fresh" / "root";
    std::string error;
    plat::RootLock first;
    ASSERT_TRUE(first.take(root, error)) << error;
    EXPECT_TRUE(std::filesystem::is_directory(root)) << "a first start makes its root";
    plat::RootLock second;
    EXPECT_FALSE(second.take(root, error));
    EXPECT_NE(error.find("in use"), std::string::npos) << error;
    first.release();
    EXPECT_TRUE(second.take(root, error)) << error;
}

TEST(RootLock, AProgramStartedByTheHolderHoldsTheRootUntilItEnds) {
    testing_support::TempDir dir;
    std::string error;
    auto first = std::make_unique<plat::RootLock>();
    ASSERT_TRUE(first->take(dir.path(), error)) << error;
    int input[2];
    ASSERT_EQ(::pipe(input), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], 0);
    posix_spawn_file_actions_addclose(&actions, input[1]);
    char* const argv[] = {const_cast<char*>("sh"), const_cast<char*>("-c"), const_cast<char*>("read line"),
                          nullptr};
    pid_t helper = 0;
    ASSERT_EQ(::posix_spawn(&helper, "/bin/sh", &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(input[0]);
    first.reset(); // the program that started it has let go (or ended)
    plat::RootLock second;
    EXPECT_FALSE(second.take(dir.path(), error)) << "the helper still writes below the root";
    ::close(input[1]); // the helper ends
    int status = 0;
    ASSERT_EQ(::waitpid(helper, &status, 0), helper);
    EXPECT_TRUE(second.take(dir.path(), error)) << error;
}

} // namespace
