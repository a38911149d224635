#pragma once
// The RF spectrum family's tables. Sequence: T_RF_SPECTRUM_SEQUENCE and T_RF_SPECTRUM_SEQUENCE_DATA
// (flag and the 8,498-byte record per pair, NULL for flag 255). Manual: T_RF_SPECTRUM_MANUAL and
// T_RF_SPECTRUM_MANUAL_DATA, one row per pair that holds a spectrum.

#include <memory>

namespace jobdb {

class ManualResults;
class ManualRunTable;
class SequenceResults;
class SequenceStageTable;

namespace RfSpectrumTables {

std::unique_ptr<SequenceStageTable> stageTable(SequenceResults& store);
std::unique_ptr<ManualRunTable> manualTable(ManualResults& store);

} // namespace RfSpectrumTables

} // namespace jobdb
