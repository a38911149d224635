#pragma once
// Each test family's tables, described once in its own source file (AudioTables.cpp, DmmTables.cpp, ...):
// the data tables' names, how their rows are keyed, the value columns with their SQL types and the cell
// accessors. Both the family's sequence-stage table and its manual-run table are made from that
// description (StageFamilyTable, ManualFamilyTable); the factories pick a family's entry.

#include <memory>

namespace jobdb {

class ManualResults;
class ManualRunTable;
class SequenceResults;
class SequenceStageTable;

struct FamilyTables {
    std::unique_ptr<SequenceStageTable> (*stageTable)(SequenceResults& store);
    // Null for the families that no manual test stores (classify, RF antenna).
    std::unique_ptr<ManualRunTable> (*manualTable)(ManualResults& store);
};

extern const FamilyTables kAudioTables;
extern const FamilyTables kClassifyTables;
extern const FamilyTables kDmmTables;
extern const FamilyTables kFdrTables;
extern const FamilyTables kNljdTables;
extern const FamilyTables kRfAntennaTables;
extern const FamilyTables kRfLevelTables;
extern const FamilyTables kRfSpectrumTables;

} // namespace jobdb
