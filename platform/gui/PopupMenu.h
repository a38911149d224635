#pragma once
// A pop-up menu drawn by the layer inside the operator's screen, with sub-menus, separators, disabled
// items and "\t" accelerator text. track() runs a nested loop until the operator picks an item or
// dismisses the menu; while it runs, Surface::menuTracked() is true.

#include "platform/gui/Geometry.h"
#include "platform/gui/MenuTracker.h"

#include <memory>
#include <string>
#include <vector>

namespace plat {

class Font;
class Window;

class PopupMenu {
public:
    static constexpr unsigned TPM_LEFTALIGN = 0x0;
    static constexpr unsigned TPM_BOTTOMALIGN = 0x20;
    static constexpr unsigned TPM_RETURNCMD = 0x100;

    struct Item {
        int id = 0;
        std::string text;
        bool enabled = true;
        bool checked = false;
        bool separator = false;
        PopupMenu* sub = nullptr;
    };

    void appendItem(int id, const std::string& text, bool enabled = true);
    void appendSeparator();
    void appendSubMenu(PopupMenu& sub, const std::string& text);
    void enableItem(int id, bool enabled);
    void checkItem(int id, bool checked);
    const std::vector<Item>& items() const { return items_; }
    void setFont(const Font* font) { font_ = font; }
    const Font* font() const { return font_; }

    // UI thread. Returns the id picked, 0 when dismissed. Without TPM_RETURNCMD a pick is also sent
    // to the owner as WM_COMMAND (after the menu has closed). `from` is what the menu drops from (a
    // tab): the menu opens beside it, never over it, on whichever side has room, as each sub-menu
    // opens beside its parent.
    int track(int x, int y, unsigned flags, Window* owner, const Rect& from = {});
    // The menu being tracked, or null.
    static MenuTracker* activeTracker();
    // How many menus have been tracked so far (a watcher that polls sees a close and reopen by it).
    static unsigned trackCount();

private:
    std::vector<Item> items_;
    const Font* font_ = nullptr;
};

} // namespace plat
