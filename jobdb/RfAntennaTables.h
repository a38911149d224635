#pragma once
// The RF antenna family's tables: T_RF_ANTENNA_SEQUENCE and T_RF_ANTENNA_SEQUENCE_DATA (the
// stage's low-band and high-band levels in one row). No manual test stores it.

#include <memory>

namespace jobdb {

class SequenceResults;
class SequenceStageTable;

namespace RfAntennaTables {

std::unique_ptr<SequenceStageTable> stageTable(SequenceResults& store);

} // namespace RfAntennaTables

} // namespace jobdb
