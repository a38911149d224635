// The main screen's menus under a finger. Every tap is a press and a release handed to the screen's
// window at screen coordinates: the tab, each sub-menu entry on the way, then the entry. Every entry of
// every tab's menu is reached so and chosen when it is enabled; a disabled entry leaves its menu open;
// a tap outside the menu closes it and reaches nothing under it. One entry of each tab runs for real.

#include "tests/platform/gui/ScreenTaps.h"
#include "tests/shell/MainFrameFixture.h"

#include "resources/dialogs/jobdb/JobDbTemplates.h"
#include "resources/dialogs/system/SystemTemplates.h"
#include "shell/commands/CommandIds.h"
#include "shell/commands/MenuResource.h"

#include "platform/gui/MenuTracker.h"
#include "platform/gui/PopupMenu.h"
#include "platform/gui/ScriptedModalRunner.h"
#include "platform/gui/Surface.h"

#include <QTimer>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// An entry of a tab's menu: the indices from the menu down to it, and its command.
struct MenuEntry {
    MenuResource::SubMenu tab;
    std::vector<int> path;
    int id;
    std::string name;
};

void collectEntries(MenuResource::SubMenu tab, const MenuNode& node, std::vector<int> path, std::string name,
                    std::vector<MenuEntry>& out) {
    for (int i = 0; i < static_cast<int>(node.items.size()); ++i) {
        const MenuNode& item = node.items[static_cast<std::size_t>(i)];
        if (item.isSeparator()) continue;
        std::vector<int> at = path;
        at.push_back(i);
        const std::string named = name + " > " + item.text;
        if (item.isSubMenu())
            collectEntries(tab, item, at, named, out);
        else
            out.push_back({tab, at, item.id, named});
    }
}

// Every path from a tab's menu down to one of its sub-menus.
void collectSubMenus(const MenuNode& node, std::vector<int> path, std::vector<std::vector<int>>& out) {
    for (int i = 0; i < static_cast<int>(node.items.size()); ++i) {
        const MenuNode& item = node.items[static_cast<std::size_t>(i)];
        if (!item.isSubMenu()) continue;
        std::vector<int> at = path;
        at.push_back(i);
        out.push_back(at);
        collectSubMenus(item, at, out);
    }
}

bool overlap(const plat::Rect& a, const plat::Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The tabs that open a menu (the fourth shows a side panel instead).
constexpr MenuResource::SubMenu kMenuTabs[] = {MenuResource::Job, MenuResource::Sequence,
                                               MenuResource::Manual, MenuResource::Config,
                                               MenuResource::System};

void shootMenu(const std::string& name) {
    if (const char* dir = std::getenv("VORNE_TEST_OUT"); dir && *dir)
        plat::Surface::savePng(guitest::outPath(name));
}

class MenuByTouchTest : public MainFrameTest<plat::ScriptedModalRunner> {
protected:
    MenuByTouchTest() : MainFrameTest("vorne_menu_touch_") {}
    void TearDown() override {
        driver_.stop();
        watchdog_.stop();
        MainFrameTest::TearDown();
    }
    MainScreen& main() { return frame.mainScreen(); }
    plat::Rect tabRect(int index) {
        plat::Rect r;
        main().tabBar().getTabRect(index, r);
        return r;
    }

    // Taps the entry's tab, then each entry of its path as its level opens. `atEnd` runs once the last
    // tap is made (inside the menu's loop while the menu stays open).
    void tapThrough(const MenuEntry& e, std::function<void()> atEnd = {}) {
        step_ = 0;
        const unsigned before = plat::PopupMenu::trackCount();
        QObject::disconnect(&driver_, nullptr, nullptr, nullptr);
        QObject::connect(&driver_, &QTimer::timeout, [this, e, before, atEnd] {
            plat::MenuTracker* menu = plat::PopupMenu::activeTracker();
            if (!menu || plat::PopupMenu::trackCount() == before || menu->openLevels() != step_ + 1) return;
            const plat::Rect at = menu->itemRect(step_, e.path[static_cast<std::size_t>(step_)]);
            if (step_ + 1 == static_cast<int>(e.path.size())) {
                driver_.stop();
                if (shots_.count(e.id)) shootMenu(shots_[e.id]);
                guitest::tapAt(at);
                if (atEnd) atEnd();
                return;
            }
            ++step_;
            guitest::tapAt(at); // a sub-menu: it opens on the press
        });
        driver_.start(5);
        // A menu that a tap failed to close would hold the test in its loop: it is closed, and the
        // test fails on what it waits for.
        watchdog_.setSingleShot(true);
        QObject::disconnect(&watchdog_, nullptr, nullptr, nullptr);
        watchdogFired_ = false;
        QObject::connect(&watchdog_, &QTimer::timeout, [this] {
            watchdogFired_ = true;
            driver_.stop();
            if (plat::MenuTracker* menu = plat::PopupMenu::activeTracker()) menu->cancel();
        });
        watchdog_.start(20000);
        guitest::tapAt(tabRect(e.tab));
    }

    // Taps the tab, then the entries of the path as their levels open; once the last level is open, the
    // rectangle of each open level (all its entries), a picture when named, and the menu is closed.
    std::vector<plat::Rect> openLevels(MenuResource::SubMenu tab, const std::vector<int>& path,
                                       const std::string& shot) {
        std::vector<plat::Rect> levels;
        bool done = false;
        step_ = 0;
        QObject::disconnect(&driver_, nullptr, nullptr, nullptr);
        QObject::connect(&driver_, &QTimer::timeout, [this, path, shot, &levels, &done] {
            plat::MenuTracker* menu = plat::PopupMenu::activeTracker();
            if (!menu || menu->openLevels() != step_ + 1) return;
            if (step_ < static_cast<int>(path.size())) {
                guitest::tapAt(menu->itemRect(step_, path[static_cast<std::size_t>(step_)]));
                ++step_;
                return;
            }
            driver_.stop();
            for (int level = 0; level < menu->openLevels(); ++level) {
                plat::Rect all = menu->itemRect(level, 0);
                for (int i = 1; !menu->itemRect(level, i).isEmpty(); ++i)
                    all.bottom = menu->itemRect(level, i).bottom;
                levels.push_back(all);
            }
            if (!shot.empty()) shootMenu(shot);
            done = true;
            menu->cancel();
        });
        driver_.start(5);
        guitest::tapAt(tabRect(tab));
        EXPECT_TRUE(guitest::pumpUntil([&] { return done; }, 20000));
        driver_.stop();
        EXPECT_TRUE(guitest::pumpUntil([] { return plat::PopupMenu::activeTracker() == nullptr; }));
        return levels;
    }

    // A tab that no open level of the menu covers (a sub-menu near the right edge may lie over one).
    QPoint outsideTheMenu() {
        const plat::MenuTracker* menu = plat::PopupMenu::activeTracker();
        for (int tab : {int(MenuResource::Options), int(MenuResource::Job)}) {
            const QPoint at = guitest::centreOf(tabRect(tab));
            bool covered = false;
            for (int level = 0; menu && level < menu->openLevels(); ++level)
                for (int i = 0; !menu->itemRect(level, i).isEmpty(); ++i) {
                    const plat::Rect r = menu->itemRect(level, i);
                    covered = covered || r.contains({at.x(), at.y()});
                }
            if (!covered) return at;
        }
        ADD_FAILURE() << "every tab lies under the menu";
        return {};
    }

    // Runs every posted message queued so far (a tap that reached a button has posted its message).
    static void drainPosted() { ASSERT_TRUE(guitest::drainPosted()); }

    QTimer driver_;
    QTimer watchdog_;
    bool watchdogFired_ = false;
    int step_ = 0;
    std::map<int, std::string> shots_; // pictures taken as the last level is open, by command
};

} // namespace

// Every entry, each by its own taps: an enabled one is chosen (its command and no other runs); a
// disabled one leaves the menu open at the same level, and a tap outside (on another tab) then closes
// the menu without reaching that tab.
TEST_F(MenuByTouchTest, EveryEntryOfEveryTabIsChosenByTaps) {
    std::vector<MenuEntry> entries;
    for (MenuResource::SubMenu tab : kMenuTabs)
        collectEntries(tab, MenuResource::subMenu(tab), {}, MenuResource::subMenu(tab).text, entries);
    ASSERT_GT(entries.size(), 70u);

    std::map<int, bool> enabled;
    std::vector<int> chosen;
    for (const MenuEntry& e : entries)
        enabled[e.id] = main().commands().isEnabled(e.id);
    for (const auto& [id, on] : enabled) {
        main().commands().bind(id, [&chosen, id = id] { chosen.push_back(id); });
        ASSERT_EQ(main().commands().isEnabled(id), on) << id;
    }
    shots_[cmd::JobNotes] = "menu_touch_job_disabled_entries.png";
    shots_[cmd::StageOpenCircuitNljd] = "menu_touch_sequence_stage.png";

    int disabled = 0;
    for (const MenuEntry& e : entries) {
        SCOPED_TRACE(e.name);
        chosen.clear();
        const unsigned before = plat::PopupMenu::trackCount();
        if (enabled[e.id]) {
            tapThrough(e);
            ASSERT_TRUE(guitest::pumpUntil([&] { return !chosen.empty(); }, 30000)) << "not chosen";
            EXPECT_EQ(chosen, std::vector<int>{e.id});
        } else {
            ++disabled;
            Panel* panel = nullptr; // as it is with the menu open (the Sequence tab shows its page)
            bool stayedOpen = false;
            tapThrough(e, [&] {
                plat::MenuTracker* menu = plat::PopupMenu::activeTracker();
                stayedOpen = menu && menu->openLevels() == static_cast<int>(e.path.size());
                panel = main().currentPanel();
                guitest::tapAt(outsideTheMenu());
            });
            ASSERT_TRUE(guitest::pumpUntil([&] { return plat::PopupMenu::trackCount() != before; }));
            ASSERT_TRUE(guitest::pumpUntil([] { return plat::PopupMenu::activeTracker() == nullptr; }));
            drainPosted();
            EXPECT_TRUE(stayedOpen) << "a disabled entry closed its menu";
            EXPECT_TRUE(chosen.empty());
            EXPECT_EQ(main().currentPanel(), panel)
                << "the tap that closed the menu reached the tab under it";
        }
        EXPECT_EQ(plat::PopupMenu::trackCount(), before + 1);
        ASSERT_TRUE(guitest::pumpUntil([] { return plat::PopupMenu::activeTracker() == nullptr; }));
        EXPECT_FALSE(watchdogFired_) << "the menu stayed open";
    }
    EXPECT_GT(disabled, 0) << "no job is open: its entries are disabled";
}

// One entry of each tab runs its command: New Job asks for the file, the stage item shows the sequence
// NLJD screen (through two sub-menus), Manual NLJD and Config Line bias switch, About opens.
TEST_F(MenuByTouchTest, AnEntryOfEachTabRunsItsCommand) {
    const auto entry = [](MenuResource::SubMenu tab, int id) {
        std::vector<MenuEntry> all;
        collectEntries(tab, MenuResource::subMenu(tab), {}, "", all);
        for (const MenuEntry& e : all)
            if (e.id == id) return e;
        ADD_FAILURE() << "no entry " << id;
        return MenuEntry{};
    };
    shots_[cmd::ManualNljd] = "menu_touch_manual.png";
    shots_[cmd::About] = "menu_touch_system.png";

    runner.pushResult(plat::IDCANCEL);
    tapThrough(entry(MenuResource::Job, cmd::NewJob));
    ASSERT_TRUE(guitest::pumpUntil([&] { return runner.templatesSeen().size() == 1; }));
    EXPECT_EQ(runner.templatesSeen().back(), JobDbTemplates::kFileBrowser);

    tapThrough(entry(MenuResource::Sequence, cmd::StageOpenCircuitNljd));
    ASSERT_TRUE(guitest::pumpUntil(
        [&] { return main().currentScreen() == &main().screen(ScreenCatalogue::SeqNljd); }));

    tapThrough(entry(MenuResource::Manual, cmd::ManualNljd));
    ASSERT_TRUE(guitest::pumpUntil(
        [&] { return main().currentScreen() == &main().screen(ScreenCatalogue::ManualNljd); }));

    tapThrough(entry(MenuResource::Config, cmd::ConfigLineBias));
    ASSERT_TRUE(guitest::pumpUntil(
        [&] { return main().currentPanel() == &main().panel(ScreenCatalogue::LineBias); }));

    runner.pushResult(plat::IDOK);
    tapThrough(entry(MenuResource::System, cmd::About));
    ASSERT_TRUE(guitest::pumpUntil([&] { return runner.templatesSeen().size() == 2; }));
    EXPECT_EQ(runner.templatesSeen().back(), SystemTemplates::kAbout);
    EXPECT_EQ(runner.unscripted(), 0);
}

// In every layout each tab's menu opens beside its tab (above a tab bar at the bottom, below one at the
// top), and each sub-menu beside the menu it drops from, never over their entries, all on the screen.
TEST_F(MenuByTouchTest, MenusOpenBesideTheirTabAndSubMenusBesideTheirParent) {
    const plat::Rect screen = plat::Rect::fromXywh(0, 0, plat::Surface::kWidth, plat::Surface::kHeight);
    for (int layout = 0; layout < 4; ++layout) {
        main().sendMessage(plat::WM_COMMAND, static_cast<plat::WParam>(cmd::Layout1 + layout), 0);
        for (MenuResource::SubMenu tab : kMenuTabs) {
            std::vector<std::vector<int>> paths{{}};
            collectSubMenus(MenuResource::subMenu(tab), {}, paths);
            for (const std::vector<int>& path : paths) {
                SCOPED_TRACE("layout " + std::to_string(layout + 1) + ", " + MenuResource::subMenu(tab).text +
                             ", sub-menu depth " + std::to_string(path.size()));
                const std::string shot =
                    tab == MenuResource::System && !path.empty()
                        ? "menu_layout" + std::to_string(layout + 1) + "_system_scheme.png"
                        : std::string();
                const std::vector<plat::Rect> levels = openLevels(tab, path, shot);
                ASSERT_EQ(levels.size(), path.size() + 1);
                EXPECT_FALSE(overlap(levels[0], tabRect(tab))) << "the menu lies over its tab";
                for (std::size_t k = 0; k < levels.size(); ++k) {
                    const plat::Rect& r = levels[k];
                    EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= screen.right &&
                                r.bottom <= screen.bottom)
                        << "level " << k << " leaves the screen";
                    if (k > 0)
                        EXPECT_FALSE(overlap(r, levels[k - 1])) << "level " << k << " lies over its parent";
                }
            }
        }
    }
    main().sendMessage(plat::WM_COMMAND, static_cast<plat::WParam>(cmd::Layout1), 0);
}
