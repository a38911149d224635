#pragma once
// The stage tables of a sequence test family, bound to a store.

#include "jobdb/SequenceStageTable.h"

#include <memory>

namespace jobdb::StageTableFactory {

std::unique_ptr<SequenceStageTable> create(TestFamily family, SequenceResults& store);

} // namespace jobdb::StageTableFactory
