// The RF antenna family's tables: T_RF_ANTENNA_SEQUENCE and T_RF_ANTENNA_SEQUENCE_DATA (the
// stage's low-band and high-band levels in one row). No manual test stores it.

#include "jobdb/FamilyTables.h"

#include "jobdb/ResultTableNames.h"
#include "jobdb/RfAntennaResultBlock.h"
#include "jobdb/StageFamilyTable.h"

namespace jobdb {

// Each family keeps its layout in a namespace of its own: the families use the same names.
namespace {
namespace rf_antenna {

using namespace ResultTableNames;
using Block = RfAntennaResultBlock;

// The columns have no type: the device's files declare them so.
const Column kColumns[] = {{"LOW_VALUE", "NOT NULL"}, {"HIGH_VALUE", "NOT NULL"}};

bool put(const Block& block, int, CellRow& row) {
    std::uint16_t low = 0, high = 0;
    block.get(&low, &high);
    row.add(std::int32_t{low});
    row.add(std::int32_t{high});
    return true;
}
RowUse take(Block& block, int, const CellValues& v) {
    block.set(static_cast<std::uint16_t>(v.integer(0) & 0xFFFF),
              static_cast<std::uint16_t>(v.integer(1) & 0xFFFF), 1);
    return RowUse::Stored;
}

const DataTableLayout<Block> kData[] = {{kRfAntennaSequenceData, CellKey::Single, 0, 1, kColumns, put, take}};
const StageLayout<Block> kStage{TestFamily::RfAntenna, kRfAntennaSequence, kData};

} // namespace rf_antenna
} // namespace

const FamilyTables kRfAntennaTables{makeStageTable<rf_antenna::Block, &rf_antenna::kStage>, nullptr};

} // namespace jobdb
