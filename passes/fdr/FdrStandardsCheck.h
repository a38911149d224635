#pragma once
// Whether the standards a calibration run measured can be the calibration load's: the open, the short
// and the load of each range (blocks 0-5 Short, 6-11 Long; real and imaginary halves in pairs, sample
// bytes around 128, 100 a full reflection). Three tests, each of which a line measured in place of the
// load fails, so it never replaces a good calibration:
// - At every point past the range's skip count the open and the short lie well apart (at least 0.8 of
//   the full 2.0 span) and the load about half way between them (the source mismatch they imply at
//   most 0.35); nine points in ten pass in each range. This finds an open pair, a 180-ohm pair, a board
//   that sent nothing.
// - The Long range's load has no echo: its transform to the time domain (as a trace is made) stays
//   below 0.0035 beyond position 10 (the bridge's own leakage and the noise stay below 0.002 there). A
//   matched line's far end weakens the per-point test only below about 1 MHz, too few points to fail
//   it, while its echo stands out here from 350 m to about 1,800 m; beyond, its echo is weaker than the
//   corrected trace's own floor. The Short range's coarser steps fold the echoes of lines from 700 m
//   into the first positions, so it is not used for this.
// - The open reads as an open: at the bottom of each range, where the bridge's own delay turns the
//   reading by less than a degree, the open lies on the positive side of the short. Open and short
//   measured exchanged would invert every later trace.
// A refusal names what the operator must fix: no load (or a line in its place), a short where the open
// belongs (the open reads as the short does, nine points in ten within a quarter of the least span,
// the load well apart, on the short's side of the load at the bottom of the range), or open and short
// exchanged.

#include "core/boards/analog/FdrCalibrationStore.h"

#include <cstddef>
#include <string>
#include <vector>

class FdrStandardsCheck {
public:
    static constexpr double kLeastSpan = 0.8;
    static constexpr double kMostMismatch = 0.35;
    static constexpr double kLeastPassing = 0.9;
    static constexpr std::size_t kEchoFrom = 10;
    static constexpr double kMostEcho = 0.0035;
    static constexpr std::size_t kBottomPoints = 16;

    enum class Fault { None, NoLoad, ShortForOpen, Exchanged };
    struct Verdict {
        Fault fault = Fault::None;
        std::string why; // what is wrong, for the log; empty with Fault::None
    };

    static constexpr const char* kNoLoadText = "Calibration load not found.  Previous calibration kept.";
    static constexpr const char* kShortForOpenText =
        "Short found in place of the open.  Previous calibration kept.";
    static constexpr const char* kExchangedText = "Open and short exchanged.  Previous calibration kept.";

    // Fault::None when the twelve blocks are plausible.
    static Verdict check(const std::vector<FdrCalibrationStore::Block>& blocks, std::size_t shortSkip,
                         std::size_t longSkip);
    // What the operator is told of a refusal (a fault other than None).
    static const char* refusalText(Fault fault);
};
