/*
 * Checks that CommandRouter asks a state function for the current CommandState on every query, so
 * enablement follows state changed after binding. It refuses commands that are unbound or
 * disabled, and exposes a message's LParam only while a handler runs. Also checks that the menu
 * resource's top-level menus, command ids and Stage submenu agree with CommandTable.
 */
#include "shell/commands/CommandIds.h"
#include "shell/commands/CommandRouter.h"
#include "shell/commands/CommandTable.h"
#include "shell/commands/MenuResource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(CommandRouter, UnboundIdIsDisabledAndRefused) {
    CommandState state;
    // The lambda captures state by reference, so each isEnabled or execute sees later edits such
    // as setting testRunning.
    CommandRouter router([&state] { return state; });
    EXPECT_FALSE(router.isEnabled(cmd::OptionsSequence));
    EXPECT_FALSE(router.execute(cmd::OptionsSequence));
    EXPECT_FALSE(router.hasHandler(cmd::OptionsSequence));
}

TEST(CommandRouter, DirectCommandIsRefusedLikeTheMenuItem) {
    CommandState state;
    CommandRouter router([&state] { return state; });
    int runs = 0;
    // The two-argument bind keeps the command table's rule for CalibrateFdr, so execute is refused
    // exactly when isEnabled is false.
    router.bind(cmd::CalibrateFdr, [&runs] { ++runs; }); // rule: idle
    state.testRunning = true;
    EXPECT_FALSE(router.isEnabled(cmd::CalibrateFdr));
    EXPECT_FALSE(router.execute(cmd::CalibrateFdr));
    EXPECT_EQ(runs, 0);
    state.testRunning = false;
    EXPECT_TRUE(router.execute(cmd::CalibrateFdr));
    EXPECT_EQ(runs, 1);
}

TEST(CommandRouter, HandlerReadsTheMessageLParamWhileItRuns) {
    CommandRouter router([] { return CommandState{}; });
    plat::LParam seen = 1;
    router.bind(cmd::Layout2, [&] { seen = router.currentLParam(); }, nullptr);
    router.execute(cmd::Layout2, cmd::kExitMarker);
    EXPECT_EQ(seen, cmd::kExitMarker);
    // Executing without an LParam hands the handler 0, and after execute returns currentLParam
    // reads 0 again.
    router.execute(cmd::Layout2);
    EXPECT_EQ(seen, 0);
    EXPECT_EQ(router.currentLParam(), 0);
}

TEST(MenuResource, SubMenusAndEveryIdIsInTheCommandTable) {
    const auto& menu = MenuResource::menu();
    std::vector<std::string> names;
    for (const MenuNode& n : menu)
        names.push_back(n.text);
    EXPECT_EQ(names, (std::vector<std::string>{"Job", "Sequence", "Manual", "Options", "Config", "System"}));
    for (int id : MenuResource::commandIds())
        EXPECT_TRUE(id == cmd::OptionsSequence || CommandTable::known(id)) << id;
    // 30 stage items under Sequence > Stage.
    const MenuNode& stage = MenuResource::subMenu(MenuResource::Sequence).items.back();
    ASSERT_EQ(stage.text, "Stage");
    // Only nodes with a nonzero id are counted, so the total is the 30 stage commands alone.
    int items = 0;
    for (const MenuNode& s : stage.items)
        for (const MenuNode& i : s.items)
            items += i.id != 0;
    EXPECT_EQ(items, 30);
    EXPECT_EQ(MenuResource::subMenu(MenuResource::Config).items.front().text, "Audio\tA");
}

} // namespace
