#pragma once
// The DMM family's tables. Sequence: T_DMM_SEQUENCE with the VCR, SHIELD, EG and I data tables; manual:
// T_DMM_MANUAL with the same four. The SHIELD and EG tables hold cells 0..7 labelled against lead 12
// and lead 11 (written only on hardware that reaches those leads); the manual shield and earth cells
// carry four measurements, so their AFOM columns hold the no-value mark and are ignored on recall.
// Every loaded row tells the DMM display (the sequence's, or the manual store's observers).

#include <memory>

namespace jobdb {

class ManualResults;
class ManualRunTable;
class SequenceResults;
class SequenceStageTable;

namespace DmmTables {

std::unique_ptr<SequenceStageTable> stageTable(SequenceResults& store);
std::unique_ptr<ManualRunTable> manualTable(ManualResults& store);

} // namespace DmmTables

} // namespace jobdb
