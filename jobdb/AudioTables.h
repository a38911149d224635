#pragma once
// The audio family's tables. Sequence: T_AUDIO_SEQUENCE and T_AUDIO_SEQUENCE_DATA (level and
// correlation per pair). Manual: T_AUDIO_MANUAL with the pair, shield and earth data tables; a row
// keeps the status and the peak level, and a recalled cell gets the peak as its level too (the last
// level is not stored).

#include <memory>

namespace jobdb {

class ManualResults;
class ManualRunTable;
class SequenceResults;
class SequenceStageTable;

namespace AudioTables {

std::unique_ptr<SequenceStageTable> stageTable(SequenceResults& store);
std::unique_ptr<ManualRunTable> manualTable(ManualResults& store);

} // namespace AudioTables

} // namespace jobdb
