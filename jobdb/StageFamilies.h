#pragma once
// The families a stage operation visits, in order: audio, DMM, RF spectrum, RF level, RF antenna,
// then FDR and classify (stage 2), FDR and NLJD (stage 3), FDR (stage 4).

#include "jobdb/TestFamily.h"

#include <vector>

namespace jobdb::StageFamilies {

inline std::vector<TestFamily> of(int stage) {
    std::vector<TestFamily> f = {TestFamily::Audio, TestFamily::Dmm, TestFamily::RfSpectrum,
                                 TestFamily::RfLevel, TestFamily::RfAntenna};
    if (stage >= 2 && stage <= 4) f.push_back(TestFamily::Fdr);
    if (stage == 2) f.push_back(TestFamily::Classify);
    if (stage == 3) f.push_back(TestFamily::Nljd);
    return f;
}

} // namespace jobdb::StageFamilies
