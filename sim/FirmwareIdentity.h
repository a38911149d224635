#pragma once
// A board's firmware identification text: exactly 32 characters, "NNN fff ggg M.mm yymmddhhmm Pxx ",
// where P is 'A' for the application and 'B' for the boot loader.

#include <string>

namespace sim {

class FirmwareIdentity {
public:
    FirmwareIdentity() = default;
    FirmwareIdentity(std::string name, char program, int major, int minor, std::string stamp);

    // The 32-character text. Fields that do not fit are cut or padded so the layout always holds.
    std::string text() const;

    std::string name = "AUC";
    std::string field2 = "000";
    std::string field3 = "000";
    int major = 1;                    // one digit
    int minor = 0;                    // two digits
    std::string stamp = "1206150930"; // yymmddhhmm
    char program = 'A';               // 'A' application, 'B' boot loader
    std::string field5 = "01";
};

} // namespace sim
