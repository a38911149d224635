#pragma once
// The eight sequence test families, and the sequence test codes (12..19) of the current-test
// setting that select them.

#include <cstdint>
#include <optional>

namespace jobdb {

enum class TestFamily { Dmm, Audio, RfSpectrum, RfLevel, RfAntenna, Fdr, Classify, Nljd };

inline constexpr TestFamily kAllFamilies[] = {
    TestFamily::Dmm,       TestFamily::Audio, TestFamily::RfSpectrum, TestFamily::RfLevel,
    TestFamily::RfAntenna, TestFamily::Fdr,   TestFamily::Classify,   TestFamily::Nljd};

// 12 NLJD, 13 RF spectrum, 14 RF level, 15 RF antenna, 16 FDR, 17 DMM, 18 classify, 19 audio.
inline std::optional<TestFamily> familyOfTestCode(int code) {
    switch (code) {
    case 12:
        return TestFamily::Nljd;
    case 13:
        return TestFamily::RfSpectrum;
    case 14:
        return TestFamily::RfLevel;
    case 15:
        return TestFamily::RfAntenna;
    case 16:
        return TestFamily::Fdr;
    case 17:
        return TestFamily::Dmm;
    case 18:
        return TestFamily::Classify;
    case 19:
        return TestFamily::Audio;
    default:
        return std::nullopt;
    }
}

// Every stage carries DMM, audio and the three RF families; Disconnected adds FDR and classify,
// Open Circuit FDR and NLJD, End of Line FDR.
inline bool stageCarries(int stage, TestFamily family) {
    if (stage < 0 || stage > 4) return false;
    switch (family) {
    case TestFamily::Fdr:
        return stage >= 2;
    case TestFamily::Classify:
        return stage == 2;
    case TestFamily::Nljd:
        return stage == 3;
    default:
        return true;
    }
}

} // namespace jobdb
