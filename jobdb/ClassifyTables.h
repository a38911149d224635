#pragma once
// The classify family's tables: T_CLASSIFY_SEQUENCE and T_CLASSIFY_SEQUENCE_DATA (rows 0, 1, 3
// and 4 of each pair as VDC, VAC, R and IFOM; row 2 is not stored). No manual test stores it.

#include <memory>

namespace jobdb {

class SequenceResults;
class SequenceStageTable;

namespace ClassifyTables {

std::unique_ptr<SequenceStageTable> stageTable(SequenceResults& store);

} // namespace ClassifyTables

} // namespace jobdb
