#pragma once
// What the side panels read of the model: the device, which audio path is chosen and whether a test
// runs.

class Device;

namespace panel_model {

Device& device();
bool digitalSource(); // the digital decode path is the audio source
bool running();       // a test runs

} // namespace panel_model
