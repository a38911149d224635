#pragma once
// The per-user runtime folder Qt asks for (XDG_RUNTIME_DIR). A session without one (a service, a
// terminal reached over ssh, a container) leaves it unset, and Qt then warns on every start and falls
// back to a folder of its own. The program makes that fallback itself, before Qt starts, and quietly:
// a folder of its own user only (mode 0700, owned by the user, not a link), which it names in the
// environment. A folder that cannot be made so is left alone, and Qt says what it does instead.

class RuntimeDir {
public:
    // Nothing when XDG_RUNTIME_DIR is set.
    static void ensure();
};
