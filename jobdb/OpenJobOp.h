#pragma once
// What opening a job reads, in one operation: the schema version, then every location, target and wire
// for the tree. One worker and one "Accessing Database" dialog for the whole read (a deviation: see the
// list in docs/architecture.md).

#include "jobdb/LoadJobTreeOp.h"

#include <cstdint>

namespace jobdb {

class OpenJobOp : public LoadJobTreeOp {
public:
    OpenJobOp(std::int32_t& version, LocationRowArray& locations, TargetRowArray& targets,
              WireRowArray& wires)
        : LoadJobTreeOp(locations, targets, wires), version_(version) {}

    // Whether the version was read: a file without one is no job; one with a version whose tree did
    // not read is a job that failed to load.
    bool versionRead() const { return versionRead_; }

protected:
    int doWork() override;

private:
    std::int32_t& version_;
    bool versionRead_ = false;
};

} // namespace jobdb
