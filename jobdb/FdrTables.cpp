// The FDR family's tables. Sequence: T_FDR_SEQUENCE and T_FDR_SEQUENCE_DATA (flag and one trace of
// 4,096 bytes or two of 8,192 per pair, NULL for flag 255; the length says what a row holds). Manual:
// T_FDR_MANUAL and T_FDR_MANUAL_DATA, one row per pair that holds a trace: the Short trace (4,096 bytes)
// or both traces (8,192 bytes) as little-endian doubles.

#include "jobdb/FamilyTables.h"

#include "jobdb/FdrResultBlock.h"
#include "jobdb/LittleEndian.h"
#include "jobdb/ManualFamilyTable.h"
#include "jobdb/ResultTableNames.h"
#include "jobdb/StageFamilyTable.h"

#include <array>

namespace jobdb {

// Each family keeps its layout in a namespace of its own: the families use the same names.
namespace {
namespace fdr {

using namespace ResultTableNames;
using Block = FdrResultBlock;
using Part = std::array<ManualResults::FdrRecord, ManualResults::kPairs>;

constexpr std::size_t kTrace = ResultsLayout::kFdrTraceBytes;
constexpr std::size_t kTracePoints = 512;

const Column kStageColumns[] = {{"FLAGS", "INTEGER NOT NULL"}, {"FFTED_DATA", "BLOB"}};

bool putStage(const Block& block, int cell, CellRow& row) {
    std::uint8_t flag = ResultsLayout::kNoRecord;
    std::uint8_t* record = row.bytes(ResultsLayout::kFdrRecordBytes);
    block.getBytes(cell, &flag, record);
    row.add(std::int32_t{flag});
    if (flag == ResultsLayout::kNoRecord)
        row.addNull();
    else // bit 1: two traces
        row.addBlob(record, (flag & 2) ? 2 * kTrace : kTrace);
    return true;
}
// The length says what the row holds; FLAGS is not consulted.
RowUse takeStage(Block& block, int cell, const CellValues& v) {
    int size = 0;
    const std::uint8_t* data = v.blob(1, size);
    if (size == static_cast<int>(kTrace))
        block.set(cell, 1, data, nullptr, 1);
    else if (size == static_cast<int>(2 * kTrace))
        block.set(cell, 3, data, data + kTrace, 1);
    else
        block.set(cell, ResultsLayout::kNoRecord, nullptr, nullptr, 1);
    return RowUse::Stored;
}

const DataTableLayout<Block> kStageData[] = {
    {kFdrSequenceData, CellKey::Pair, 0, ResultsLayout::kPairCount, kStageColumns, putStage, takeStage}};
const StageLayout<Block> kStage{TestFamily::Fdr, kFdrSequence, kStageData};

const Column kManualColumns[] = {{"FLAGS", "INTEGER NOT NULL"}, {"FFTED_DATA", "BLOB NOT NULL"}};

bool putManual(const Part& part, int cell, CellRow& row) {
    const ManualResults::FdrRecord& r = part[static_cast<std::size_t>(cell)];
    if (!r.status) return false;
    std::uint8_t* blob = row.bytes(2 * kTrace);
    LittleEndian::fromDoubles(r.shortTrace.data(), kTracePoints, blob);
    LittleEndian::fromDoubles(r.longTrace.data(), kTracePoints, blob + kTrace);
    row.add(static_cast<std::int32_t>(r.status));
    row.addBlob(blob, r.twoTraces ? 2 * kTrace : kTrace);
    return true;
}
RowUse takeManual(Part& part, int cell, const CellValues& v) {
    const bool holdsTrace = (v.integer(0) & 1) != 0;
    int size = 0;
    const std::uint8_t* data = v.blob(1, size);
    if (holdsTrace && size != static_cast<int>(kTrace) && size != static_cast<int>(2 * kTrace))
        return RowUse::Failed; // a trace of another length is no trace of ours
    ManualResults::FdrRecord& r = part[static_cast<std::size_t>(cell)];
    if (!holdsTrace) {
        r.status = 0;
        r.twoTraces = 0;
        return RowUse::Stored;
    }
    r.twoTraces = size == static_cast<int>(2 * kTrace) ? 1 : 0;
    r.status = 1;
    LittleEndian::toDoubles(data, kTracePoints, r.shortTrace.data());
    if (r.twoTraces) LittleEndian::toDoubles(data + kTrace, kTracePoints, r.longTrace.data());
    return RowUse::Stored;
}

const DataTableLayout<Part> kManualData[] = {
    {kFdrManualData, CellKey::Pair, 0, ManualResults::kPairs, kManualColumns, putManual, takeManual}};
const ManualLayout<Part> kManual{kFdrManual, &ManualResults::Parts::fdr, kManualData};

} // namespace fdr
} // namespace

const FamilyTables kFdrTables{makeStageTable<fdr::Block, &fdr::kStage>, makeManualTable<fdr::Part, &fdr::kManual>};

} // namespace jobdb
