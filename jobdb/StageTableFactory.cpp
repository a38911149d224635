/*
 * Maps a sequence test family to its constant table set and asks that set for a stage table bound
 * to the given store. Each known family returns from its own case. A value outside the listed
 * enumerators leaves the switch and yields null, which callers have to check for.
 */
#include "jobdb/StageTableFactory.h"

#include "jobdb/FamilyTables.h"

namespace jobdb::StageTableFactory {

std::unique_ptr<SequenceStageTable> create(TestFamily family, SequenceResults& store) {
    switch (family) {
    case TestFamily::Dmm:
        return kDmmTables.stageTable(store);
    case TestFamily::Audio:
        return kAudioTables.stageTable(store);
    case TestFamily::RfSpectrum:
        return kRfSpectrumTables.stageTable(store);
    case TestFamily::RfLevel:
        return kRfLevelTables.stageTable(store);
    case TestFamily::RfAntenna:
        return kRfAntennaTables.stageTable(store);
    case TestFamily::Fdr:
        return kFdrTables.stageTable(store);
    case TestFamily::Classify:
        return kClassifyTables.stageTable(store);
    case TestFamily::Nljd:
        return kNljdTables.stageTable(store);
    }
    return nullptr;
}

} // namespace jobdb::StageTableFactory
