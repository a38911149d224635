#pragma once
// The manual-run tables of a manual test, bound to a store.

#include "jobdb/ManualRunTable.h"

#include <memory>

namespace jobdb::ManualTableFactory {

std::unique_ptr<ManualRunTable> create(ManualResults::Test test, ManualResults& store);

} // namespace jobdb::ManualTableFactory
