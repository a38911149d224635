#pragma once
// What the service keypad's entries do: mode 0 sends SMC command 62, mode 2 analog command 36 (both
// with the number's two bytes), mode 1 runs a service command, mode 3 removes the help files for one
// code only. Message boxes go through a sink the main window provides.

#include "core/util/ServiceKeypad.h"

#include <cstdint>
#include <functional>
#include <string>

class FramedComm;
class AnalogByteBlock;
class AnalogEEProm;
class WirePairSelection;

class ServiceActions {
public:
    static constexpr std::uint8_t kSmcServiceCommand = 62;
    static constexpr std::uint8_t kAnalogModeCommand = 36;
    static constexpr std::uint8_t kAnalogServiceCommand = 64;

    using MessageBox = std::function<void(const std::string& text)>;

    // `eeprom` and `wires` feed the resistor and image reports (none without them).
    ServiceActions(FramedComm& smc, FramedComm& analog, AnalogByteBlock* senseLines, MessageBox box,
                   const AnalogEEProm* eeprom = nullptr, const WirePairSelection* wires = nullptr);

    void act(const core::ServiceKeypad::Entry& entry, core::ServiceKeypad& keypad);
    void serviceCommand(std::uint32_t code);
    // Deletes *.jpg, *.gif and *.htm from "\kzo\" and "\kzo\helpfiles\" (inside the device root only).
    static int removeHelpFiles();

private:
    void sendTwoBytes(FramedComm& link, std::uint8_t command, std::uint32_t n);
    // The EEPROM image as it stands; false without one.
    bool eepromImage(std::uint8_t* image) const;

    FramedComm& smc_;
    FramedComm& analog_;
    AnalogByteBlock* senseLines_;
    MessageBox box_;
    const AnalogEEProm* eeprom_;
    const WirePairSelection* wires_;
};
