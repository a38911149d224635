#pragma once
// The hardware generation text of the About and Help titles.

#include <string>

// "VORNE 3.0 (DMM 2.0)" / "VORNE 3.0 (DMM 1.0)" on PlusHW hardware, else "VORNE 2.0" / "VORNE 1.0",
// by whether the DMM reports a hardware generation other than 0.
std::string hardwareGenerationText(bool plusHW, int dmmGeneration);
// The text of the program's device.
std::string hardwareGenerationText();
