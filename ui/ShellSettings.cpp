#include "ui/ShellSettings.h"

// A function-local static, built on the first call and shared by every caller.
ShellSettings& ShellSettings::instance() {
    static ShellSettings settings;
    return settings;
}
