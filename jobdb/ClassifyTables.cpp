// The classify family's tables: T_CLASSIFY_SEQUENCE and T_CLASSIFY_SEQUENCE_DATA (rows 0, 1, 3
// and 4 of each pair as VDC, VAC, R and IFOM; row 2 is not stored). No manual test stores it.

#include "jobdb/FamilyTables.h"

#include "jobdb/ClassifyResultBlock.h"
#include "jobdb/ResultTableNames.h"
#include "jobdb/StageFamilyTable.h"

namespace jobdb {

// Each family keeps its layout in a namespace of its own: the families use the same names.
namespace {
namespace classify {

using namespace ResultTableNames;
using Block = ClassifyResultBlock;

constexpr const char* kInt = "INTEGER NOT NULL";

// The block rows stored as VDC, VAC, R and IFOM: state, value and second byte of each.
constexpr int kStoredRows[] = {0, 1, 3, 4};
const Column kColumns[] = {{"FLAGS_VDC", kInt},  {"VALUE_VDC", kInt},  {"RANGE_VDC", kInt},
                           {"FLAGS_VAC", kInt},  {"VALUE_VAC", kInt},  {"RANGE_VAC", kInt},
                           {"FLAGS_R", kInt},    {"VALUE_R", kInt},    {"RANGE_R", kInt},
                           {"FLAGS_IFOM", kInt}, {"VALUE_IFOM", kInt}, {"RANGE_IFOM", kInt}};

bool put(const Block& block, int cell, CellRow& row) {
    for (int r : kStoredRows) {
        std::uint16_t value = 0;
        std::uint8_t second = 0, state = 0;
        block.getCell(cell, r, &value, &second, &state);
        row.add(std::int32_t{state});
        row.add(std::int32_t{value});
        row.add(std::int32_t{second});
    }
    return true;
}
RowUse take(Block& block, int cell, const CellValues& v) {
    for (int k = 0; k < 4; ++k)
        block.setCell(cell, kStoredRows[k], static_cast<std::uint16_t>(v.integer(3 * k + 1) & 0xFFFF),
                      static_cast<std::uint8_t>(v.integer(3 * k + 2)),
                      static_cast<std::uint8_t>(v.integer(3 * k)), 1);
    return RowUse::Stored;
}

const DataTableLayout<Block> kData[] = {
    {kClassifySequenceData, CellKey::Pair, 0, ResultsLayout::kPairCount, kColumns, put, take}};
const StageLayout<Block> kStage{TestFamily::Classify, kClassifySequence, kData};

} // namespace classify
} // namespace

const FamilyTables kClassifyTables{makeStageTable<classify::Block, &classify::kStage>, nullptr};

} // namespace jobdb
