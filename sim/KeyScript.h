#pragma once
// A timed script of front-panel events the SMC board reports on its own, one step a line:
//
//   # comment
//   at 1500 key 32      at 1.5 s after the start, key code 32
//   at 2000 knob -3     at 2 s, the knob turned three steps back
//
// Times are milliseconds from the start of the script and must not go backwards.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

class KeyScript {
public:
    struct Step {
        enum class Kind { Key, Knob };
        std::uint32_t atMs = 0;
        Kind kind = Kind::Key;
        int value = 0; // key code 0-255, or signed knob steps -128..127
    };

    // On failure the script is unchanged and error reads "<source>:<line>: <why>".
    bool parse(std::string_view text, std::string& error, const std::string& source = "script");
    bool load(const std::string& path, std::string& error);

    const std::vector<Step>& steps() const { return steps_; }

private:
    std::vector<Step> steps_;
};

} // namespace sim
