#pragma once

namespace plat {

// The open levels of a tracked menu; keys go to the innermost level.
class MenuTracker {
public:
    virtual ~MenuTracker() = default;
    // Qt key codes: Up, Down, Left, Right, Return, Escape.
    virtual void key(int qtKey) = 0;
    virtual void cancel() = 0;
    virtual int openLevels() const = 0;
};

} // namespace plat
