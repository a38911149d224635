#include "jobdb/StageTableFactory.h"

#include "jobdb/AudioTables.h"
#include "jobdb/ClassifyTables.h"
#include "jobdb/DmmTables.h"
#include "jobdb/FdrTables.h"
#include "jobdb/NljdTables.h"
#include "jobdb/RfAntennaTables.h"
#include "jobdb/RfLevelTables.h"
#include "jobdb/RfSpectrumTables.h"

namespace jobdb::StageTableFactory {

std::unique_ptr<SequenceStageTable> create(TestFamily family, SequenceResults& store) {
    switch (family) {
    case TestFamily::Dmm:
        return DmmTables::stageTable(store);
    case TestFamily::Audio:
        return AudioTables::stageTable(store);
    case TestFamily::RfSpectrum:
        return RfSpectrumTables::stageTable(store);
    case TestFamily::RfLevel:
        return RfLevelTables::stageTable(store);
    case TestFamily::RfAntenna:
        return RfAntennaTables::stageTable(store);
    case TestFamily::Fdr:
        return FdrTables::stageTable(store);
    case TestFamily::Classify:
        return ClassifyTables::stageTable(store);
    case TestFamily::Nljd:
        return NljdTables::stageTable(store);
    }
    return nullptr;
}

} // namespace jobdb::StageTableFactory
