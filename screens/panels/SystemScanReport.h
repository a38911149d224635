#pragma once
// The system scan: the program version, the operating-system image date and every board's and
// module's serial number and firmware versions, as the texts of the System Scan panel's controls and
// as the lines of the start-up log. Built once, when the start-up completes.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class Device;

class SystemScanReport {
public:
    static constexpr const char* kProduct = "VORNE";
    static constexpr const char* kVersion = "A03.03.250610";
    static constexpr const char* kBuild = "1730";
    static constexpr const char* kHeading = "System Scan";

    // What the report is made of: everything the start-up cached.
    struct Inputs {
        std::optional<std::string> imageDate;
        std::uint32_t smcSerial = 0, aucSerial = 0, pbxSerial = 0;
        // Matrix, Audio, RF, NLJD, DMM, Bias (analog EEPROM devices 2, 6, 8, 10, 12, 14).
        std::array<std::uint32_t, 6> moduleSerials{};
        std::string smcApplication, smcBootLoader, aucApplication, aucBootLoader, pbxApplication, pbxBootLoader;
    };
    static constexpr std::array<std::uint8_t, 6> kModuleDevices{2, 6, 8, 10, 12, 14};

    // Reads the inputs from the device and the registry.
    static Inputs fromDevice(Device& device);
    static SystemScanReport build(const Inputs& in);

    // Board serials: "-" for 0, "?" for 0xFFFFFFFF, else "#%05u". Module serials: "?" for 0xFFFFFFFF,
    // else "#%05u" (0 too).
    static std::string boardSerial(std::uint32_t serial);
    static std::string moduleSerial(std::uint32_t serial);
    // A board's version text as the version report prints it; `fallback` ("A" or "B") when it does
    // not parse.
    static std::string version(const std::string& text, const char* fallback);

    // Control id and text, in the order they are set.
    const std::vector<std::pair<int, std::string>>& texts() const { return texts_; }
    const std::string& log() const { return log_; }
    // The text of one control; empty when the report does not set it.
    std::string text(int id) const;

private:
    std::vector<std::pair<int, std::string>> texts_;
    std::string log_;
};
