#include "jobdb/OpenJobOp.h"

#include "jobdb/ReadTransaction.h"
#include "jobdb/VersionTable.h"

namespace jobdb {

int OpenJobOp::doWork() {
    // The version and the tree as one state of the file.
    const ReadTransaction read(db_);
    versionRead_ = VersionTable().get(db_, this, version_);
    return versionRead_ ? LoadJobTreeOp::doWork() : 0;
}

} // namespace jobdb
