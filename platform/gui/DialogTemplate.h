#pragma once
// Dialog templates: tables of the system's dialogs keyed by template id, in dialog units. Dialog units
// convert to pixels with fixed base units (those of the device's 8-point Tahoma at 96 dpi), so layouts
// do not depend on the fonts this machine has.

#include "platform/gui/Geometry.h"

#include <cstdint>
#include <span>
#include <vector>

namespace plat {

enum class ItemKind {
    Static,
    Button, // push, owner-drawn, check box and radio button by the button type in the style
    Edit,
    ComboBox,
    ListView,
    Slider,
    Progress,
    MonthCalendar,
    DateTimePicker,
    TreeView,
    Custom, // a window class of the program's own; a blank placeholder until a control is attached
};

struct DialogItem {
    int id;
    ItemKind kind;
    const char* text;
    int x, y, cx, cy; // dialog units
    std::uint32_t style;
    bool hidden = false; // created without WS_VISIBLE
};

struct DialogTemplate {
    int id;
    int x, y, cx, cy; // dialog units; cx, cy are the client size
    std::uint32_t style;
    std::span<const DialogItem> items;
};

class DialogTemplates {
public:
    static constexpr int kBaseUnitX = 6;
    static constexpr int kBaseUnitY = 13;

    // Tables are added once by the library that owns them; later tables win for a repeated id.
    static void add(std::span<const DialogTemplate> templates);
    static const DialogTemplate* find(int id);
    // Every template id added so far, ascending.
    static std::vector<int> ids();

    static int toPixelsX(int dlu);
    static int toPixelsY(int dlu);
    static Rect toPixels(int x, int y, int cx, int cy);
};

} // namespace plat
