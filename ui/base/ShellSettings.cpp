/*
 * Built on the first call, then the same object on every call.
 */
#include "ui/base/ShellSettings.h"

ShellSettings& ShellSettings::instance() {
    static ShellSettings settings;
    return settings;
}
