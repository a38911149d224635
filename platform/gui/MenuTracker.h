#pragma once

#include "platform/gui/Geometry.h"

namespace plat {

// The open levels of a tracked menu; keys go to the innermost level.
class MenuTracker {
public:
    virtual ~MenuTracker() = default;
    // Qt key codes: Up, Down, Left, Right, Return, Escape.
    virtual void key(int qtKey) = 0;
    virtual void cancel() = 0;
    virtual int openLevels() const = 0;
    // Where an entry of an open level (0 = the outermost) is on the screen; empty when there is none.
    virtual Rect itemRect(int level, int index) const = 0;
};

} // namespace plat
