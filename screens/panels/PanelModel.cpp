/*
 * Small accessors over the device singleton and the shell settings that the side panels read.
 */
#include "screens/panels/PanelModel.h"

#include "ui/ShellSettings.h"

#include "core/startup/Device.h"

namespace panel_model {

Device& device() {
    return Device::instance();
}

bool digitalSource() {
    return device().audioSource.get() == 1;
}

bool running() {
    return ShellSettings::instance().testRunning.get() != 0;
}

} // namespace panel_model
