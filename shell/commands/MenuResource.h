#pragma once
// Menu resource 139: the main menu as a table. The tab bar opens one of its six sub-menus at a time.

#include <string>
#include <vector>

struct MenuNode {
    std::string text;              // empty with id 0 and no items: a separator line
    int id = 0;                    // the command id of an item; 0 for a sub-menu or a separator
    std::vector<MenuNode> items;   // a sub-menu's entries

    bool isSeparator() const { return text.empty() && id == 0 && items.empty(); }
    bool isSubMenu() const { return !items.empty(); }
};

class MenuResource {
public:
    static constexpr int kId = 139;
    enum SubMenu { Job = 0, Sequence = 1, Manual = 2, Options = 3, Config = 4, System = 5 };

    // The six sub-menus "Job", "Sequence", "Manual", "Options", "Config", "System", in that order.
    static const std::vector<MenuNode>& menu();
    static const MenuNode& subMenu(SubMenu which) { return menu().at(static_cast<std::size_t>(which)); }
    // Every command id of the resource, in menu order (an id in two places counts once).
    static std::vector<int> commandIds();
};
