/*
 * Lists locations, then targets, then wires under one ReadTransaction; the first failing list
 * skips the rest and returns 0.
 */
#include "jobdb/LoadJobTreeOp.h"

#include "jobdb/ReadTransaction.h"

namespace jobdb {

int LoadJobTreeOp::doWork() {
    const ReadTransaction read(db_);
    return LocationTable::listAll(db_, this, locations_) && TargetTable::listAll(db_, this, targets_) &&
                   WireTable::listAll(db_, this, wires_)
               ? 1
               : 0;
}

} // namespace jobdb
