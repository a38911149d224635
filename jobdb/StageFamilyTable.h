#pragma once
// The stage tables of one sequence test family, made from its description: the stage table's name
// and the data tables (DataTableLayout over the family's result block). Creating, clearing, writing and
// reading the data rows is the same for every family; the description says what differs.

#include "jobdb/DBUtility.h"
#include "jobdb/DataRows.h"
#include "jobdb/SequenceResults.h"
#include "jobdb/SequenceStageTable.h"

#include <memory>
#include <span>

namespace jobdb {

template <typename Block> struct StageLayout {
    TestFamily family;
    const char* stageTable;
    std::span<const DataTableLayout<Block>> data;
    // Every stored row tells the sequence's DMM display.
    bool tellsDmmDisplay = false;
};

template <typename Block> class StageFamilyTable : public SequenceStageTable {
public:
    StageFamilyTable(SequenceResults& store, const StageLayout<Block>& layout)
        : SequenceStageTable(store, layout.family, layout.stageTable), layout_(layout) {}

protected:
    bool createDataTable(sqlite3* db, CancelSource* cancel) override {
        for (const DataTableLayout<Block>& t : layout_.data)
            if (!DataRows::createTable(db, t.table, t.key, t.columns) || stopRequested(cancel)) return false;
        return true;
    }
    bool deleteData(sqlite3* db, CancelSource* cancel, std::int64_t stageRowId) override {
        for (const DataTableLayout<Block>& t : layout_.data)
            if (!DBUtility::deleteById(db, t.table, "RIID", stageRowId) || stopRequested(cancel))
                return false;
        return true;
    }
    bool writeRows(sqlite3* db, CancelSource* cancel, std::int64_t stageRowId, ResultBlock& block) override {
        const auto& source = static_cast<const Block&>(block);
        for (const DataTableLayout<Block>& t : layout_.data)
            if (stopRequested(cancel) || !DataRows::writeTable(db, cancel, t, stageRowId, source))
                return false;
        return true;
    }
    bool readRows(sqlite3* db, CancelSource* cancel, std::int64_t stageRowId, ResultBlock& block) override {
        auto& target = static_cast<Block&>(block);
        for (const DataTableLayout<Block>& t : layout_.data) {
            const bool ok = DataRows::readTable(db, cancel, t.table, t.key, t.columns, stageRowId,
                                                [&](int cell, const CellValues& values) {
                                                    const RowUse use = t.take(target, cell, values);
                                                    if (use == RowUse::Stored) {
                                                        rowStored(target);
                                                        if (layout_.tellsDmmDisplay)
                                                            if (Observable* display = store_.dmmDisplay())
                                                                display->notify(0);
                                                    }
                                                    return use;
                                                });
            if (!ok) return false;
        }
        return true;
    }

private:
    const StageLayout<Block>& layout_;
};

// The table of the family described by *Layout, as a plain function a family's FamilyTables entry holds.
template <typename Block, const StageLayout<Block>* Layout>
std::unique_ptr<SequenceStageTable> makeStageTable(SequenceResults& store) {
    return std::make_unique<StageFamilyTable<Block>>(store, *Layout);
}

} // namespace jobdb
