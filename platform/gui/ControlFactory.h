#pragma once
// Makes the generic control of a template item: the control class that the item's kind (and, for
// buttons, its style) stands for. The dialog builds its items through it, so the base Control knows
// none of its subclasses.

#include "platform/gui/Control.h"

#include <memory>

namespace plat {

class ControlFactory {
public:
    static std::unique_ptr<Control> forItem(const ItemInfo& info);
};

} // namespace plat
