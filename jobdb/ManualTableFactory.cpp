/*
 * Maps each manual test to its family's manualTable function in the FamilyTables constants, and
 * returns the table it makes, bound to the given store.
 */
#include "jobdb/ManualTableFactory.h"

#include "jobdb/FamilyTables.h"

namespace jobdb::ManualTableFactory {

std::unique_ptr<ManualRunTable> create(ManualResults::Test test, ManualResults& store) {
    switch (test) {
    case ManualResults::Test::Audio:
        return kAudioTables.manualTable(store);
    case ManualResults::Test::Dmm:
        return kDmmTables.manualTable(store);
    case ManualResults::Test::Fdr:
        return kFdrTables.manualTable(store);
    case ManualResults::Test::Nljd:
        return kNljdTables.manualTable(store);
    case ManualResults::Test::RfLevel:
        return kRfLevelTables.manualTable(store);
    case ManualResults::Test::RfSpectrum:
        return kRfSpectrumTables.manualTable(store);
    }
    // Reached only when the value is outside the six tests.
    return nullptr;
}

} // namespace jobdb::ManualTableFactory
