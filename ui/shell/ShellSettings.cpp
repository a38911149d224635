#include "ui/shell/ShellSettings.h"

// Built on the first call, then the same object on every call.
ShellSettings& ShellSettings::instance() {
    static ShellSettings settings;
    return settings;
}
