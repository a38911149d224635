#pragma once
// The manual-run tables of one test, made from its description: the header table's name, the test's
// part of ManualResults and the data tables (DataTableLayout over that part). A save copies the live
// part once under the store's lock and writes from the copy; a recall stores each row under the lock.

#include "jobdb/DBUtility.h"
#include "jobdb/DataRows.h"
#include "jobdb/ManualRunTable.h"

#include <memory>
#include <span>

namespace jobdb {

template <typename Part> struct ManualLayout {
    const char* headerTable;
    Part ManualResults::Parts::*part;
    std::span<const DataTableLayout<Part>> data;
    // Every recalled row tells the store's observers (the manual DMM display).
    bool notifiesEachRow = false;
};

template <typename Part> class ManualFamilyTable : public ManualRunTable {
public:
    ManualFamilyTable(ManualResults& store, const ManualLayout<Part>& layout)
        : ManualRunTable(store), layout_(layout) {}

    const char* headerTableName() const override { return layout_.headerTable; }

protected:
    bool createDataTables(sqlite3* db, CancelSource* cancel) override {
        for (const DataTableLayout<Part>& t : layout_.data)
            if (!DataRows::createTable(db, t.table, t.key, t.columns) || stopRequested(cancel)) return false;
        return true;
    }
    bool deleteData(sqlite3* db, CancelSource* cancel, std::int64_t runId) override {
        for (const DataTableLayout<Part>& t : layout_.data)
            if (!DBUtility::deleteById(db, t.table, "RIID", runId) || stopRequested(cancel)) return false;
        return true;
    }
    bool saveData(sqlite3* db, CancelSource* cancel, std::int64_t runId) override {
        auto live = std::make_unique<Part>();
        store_.read(ManualResults::Live, [&](const ManualResults::Parts& p) { *live = p.*(layout_.part); });
        for (const DataTableLayout<Part>& t : layout_.data)
            if (stopRequested(cancel) || !DataRows::writeTable(db, cancel, t, runId, *live)) return false;
        return true;
    }
    bool loadData(sqlite3* db, CancelSource* cancel, std::int64_t runId) override {
        for (const DataTableLayout<Part>& t : layout_.data) {
            const bool ok = DataRows::readTable(
                db, cancel, t.table, t.key, t.columns, runId, [&](int cell, const CellValues& values) {
                    const RowUse use = store_.write(ManualResults::Live, [&](ManualResults::Parts& p) {
                        return t.take(p.*(layout_.part), cell, values);
                    });
                    if (use == RowUse::Stored && layout_.notifiesEachRow) store_.notify(0);
                    return use;
                });
            if (!ok) return false;
        }
        return true;
    }

private:
    const ManualLayout<Part>& layout_;
};

// The table of the family described by *Layout, as a plain function a family's FamilyTables entry holds.
template <typename Part, const ManualLayout<Part>* Layout>
std::unique_ptr<ManualRunTable> makeManualTable(ManualResults& store) {
    return std::make_unique<ManualFamilyTable<Part>>(store, *Layout);
}

} // namespace jobdb
