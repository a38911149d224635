#pragma once
// What the scale beside the graph writes: the maximum as a number with its prefix (none below 1000,
// "K", "M", else "---" with "x"), the unit lines of the unit mode (0 packets: "%sP" then " k", " t",
// " s" downwards; 1 "%sHz"; 2 "%sB"; any other "%s?") and the spinner's four phases.

#include <cstdint>
#include <string>
#include <vector>

namespace voip {

struct GraphScaleText {
    enum Unit { Packets = 0, Hertz = 1, Bytes = 2 };

    std::string number;              // empty: only the background is drawn (maximum 0)
    std::vector<std::string> units;  // the unit, one line each, downwards

    static GraphScaleText compose(std::uint32_t maximum, int unitMode);
    // The spinner's text of a phase (0..3): "--", "\", "|", "/".
    static const char* spinner(int phase);
};

} // namespace voip
