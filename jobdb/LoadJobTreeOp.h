#pragma once
// Lists every location, target and wire of the job, each ordered by name, for the tree load.

#include "jobdb/DBOperation.h"
#include "jobdb/LocationTable.h"
#include "jobdb/TargetTable.h"
#include "jobdb/WireTable.h"

namespace jobdb {

class LoadJobTreeOp : public DBOperation {
public:
    LoadJobTreeOp(LocationRowArray& locations, TargetRowArray& targets, WireRowArray& wires)
        : locations_(locations), targets_(targets), wires_(wires) {}

protected:
    int doWork() override;

private:
    LocationRowArray& locations_;
    TargetRowArray& targets_;
    WireRowArray& wires_;
};

} // namespace jobdb
