#include "jobdb/ManualTableFactory.h"

#include "jobdb/AudioTables.h"
#include "jobdb/DmmTables.h"
#include "jobdb/FdrTables.h"
#include "jobdb/NljdTables.h"
#include "jobdb/RfLevelTables.h"
#include "jobdb/RfSpectrumTables.h"

namespace jobdb::ManualTableFactory {

std::unique_ptr<ManualRunTable> create(ManualResults::Test test, ManualResults& store) {
    switch (test) {
    case ManualResults::Test::Audio:
        return AudioTables::manualTable(store);
    case ManualResults::Test::Dmm:
        return DmmTables::manualTable(store);
    case ManualResults::Test::Fdr:
        return FdrTables::manualTable(store);
    case ManualResults::Test::Nljd:
        return NljdTables::manualTable(store);
    case ManualResults::Test::RfLevel:
        return RfLevelTables::manualTable(store);
    case ManualResults::Test::RfSpectrum:
        return RfSpectrumTables::manualTable(store);
    }
    return nullptr;
}

} // namespace jobdb::ManualTableFactory
