#pragma once
// The RF level family's tables. Sequence: T_RF_LEVEL_SEQUENCE and T_RF_LEVEL_SEQUENCE_DATA (a level
// per pair). Manual: T_RF_LEVEL_MANUAL and T_RF_LEVEL_MANUAL_DATA (present flag and level). Levels run
// 0..128 (65535: none in a sequence); a row with another level is no row of ours.

#include <memory>

namespace jobdb {

class ManualResults;
class ManualRunTable;
class SequenceResults;
class SequenceStageTable;

namespace RfLevelTables {

std::unique_ptr<SequenceStageTable> stageTable(SequenceResults& store);
std::unique_ptr<ManualRunTable> manualTable(ManualResults& store);

} // namespace RfLevelTables

} // namespace jobdb
