#pragma once
// Something that watches the front-panel key codes: answers 1 when it used the key, else 0.

#include <cstdint>

namespace core {

class KeyListener {
public:
    virtual ~KeyListener() = default;
    virtual int onKey(std::uint32_t keyCode) = 0;
};

} // namespace core
