#pragma once
// The NLJD family's tables. Sequence: T_NLJD_SEQUENCE and T_NLJD_SEQUENCE_DATA (power byte and the
// 2nd- and 3rd-harmonic values per pair). Manual: T_NLJD_MANUAL and T_NLJD_MANUAL_DATA (status, last
// and highest level of both harmonics; a recalled peak is never below its value).

#include <memory>

namespace jobdb {

class ManualResults;
class ManualRunTable;
class SequenceResults;
class SequenceStageTable;

namespace NljdTables {

std::unique_ptr<SequenceStageTable> stageTable(SequenceResults& store);
std::unique_ptr<ManualRunTable> manualTable(ManualResults& store);

} // namespace NljdTables

} // namespace jobdb
