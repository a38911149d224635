#pragma once
// The receive filter's edit box read into its ten fields. In Ports mode a run of digits makes a
// field's text and number, "." ends the field, any other character empties the field it ends; reading
// stops after the tenth field, and a number above 65535 empties every field (and the edit box). In IPs
// mode field 0 takes the whole text when it holds only digits and dots.

#include <array>
#include <cstdint>
#include <string>

namespace voip {

struct FilterText {
    static constexpr int kFields = 10;
    static constexpr std::uint32_t kLargestPort = 65535;

    std::array<std::string, kFields> texts;
    std::array<std::uint32_t, kFields> numbers{};
    // A number was too large: the edit box is emptied as well.
    bool overflow = false;

    static FilterText ports(const std::string& text);
    static FilterText ips(const std::string& text);
};

} // namespace voip
