#pragma once
// The FDR family's tables. Sequence: T_FDR_SEQUENCE and T_FDR_SEQUENCE_DATA (flag and one trace of
// 4,096 bytes or two of 8,192 per pair, NULL for flag 255; the length says what a row holds). Manual:
// T_FDR_MANUAL and T_FDR_MANUAL_DATA, one row per pair that holds a trace: the Short trace (4,096 bytes)
// or both traces (8,192 bytes) as little-endian doubles.

#include <memory>

namespace jobdb {

class ManualResults;
class ManualRunTable;
class SequenceResults;
class SequenceStageTable;

namespace FdrTables {

std::unique_ptr<SequenceStageTable> stageTable(SequenceResults& store);
std::unique_ptr<ManualRunTable> manualTable(ManualResults& store);

} // namespace FdrTables

} // namespace jobdb
