// The RF level family's tables. Sequence: T_RF_LEVEL_SEQUENCE and T_RF_LEVEL_SEQUENCE_DATA (a level
// per pair). Manual: T_RF_LEVEL_MANUAL and T_RF_LEVEL_MANUAL_DATA (present flag and level). Levels run
// 0..128 (65535: none in a sequence); a row with another level is no row of ours.

#include "jobdb/FamilyTables.h"

#include "jobdb/ManualFamilyTable.h"
#include "jobdb/ResultTableNames.h"
#include "jobdb/RfLevelResultBlock.h"
#include "jobdb/StageFamilyTable.h"

#include <array>

namespace jobdb {

// Each family keeps its layout in a namespace of its own: the families use the same names.
namespace {
namespace rf_level {

using namespace ResultTableNames;
using Block = RfLevelResultBlock;
using Part = std::array<ManualResults::RfLevelCell, ManualResults::kPairs>;

const Column kStageColumns[] = {{"VALUE", "INTEGER NOT NULL"}};

bool putStage(const Block& block, int cell, CellRow& row) {
    std::uint16_t level = 0;
    block.get(cell, &level);
    row.add(std::int32_t{level});
    return true;
}
// Levels run 0..128; 65535 is no value; anything else is no level of ours.
RowUse takeStage(Block& block, int cell, const CellValues& v) {
    const std::int64_t value = v.integer(0);
    if (!(value == 65535 || (value >= 0 && value <= 128))) return RowUse::Skipped;
    block.set(cell, static_cast<std::uint16_t>(value), 1);
    return RowUse::Stored;
}

const DataTableLayout<Block> kStageData[] = {
    {kRfLevelSequenceData, CellKey::Pair, 0, ResultsLayout::kPairCount, kStageColumns, putStage, takeStage}};
const StageLayout<Block> kStage{TestFamily::RfLevel, kRfLevelSequence, kStageData};

const Column kManualColumns[] = {{"FLAGS", "INTEGER NOT NULL"}, {"VALUE", "INTEGER NOT NULL"}};

bool putManual(const Part& part, int cell, CellRow& row) {
    row.add(std::int32_t{part[static_cast<std::size_t>(cell)].present});
    row.add(std::int32_t{part[static_cast<std::size_t>(cell)].level});
    return true;
}
RowUse takeManual(Part& part, int cell, const CellValues& v) {
    const auto value = static_cast<std::uint32_t>(v.integer(1));
    if (value > 128) return RowUse::Skipped;
    const auto present = static_cast<std::uint8_t>(v.integer(0) & 1);
    part[static_cast<std::size_t>(cell)] =
        ManualResults::RfLevelCell{present, static_cast<std::uint8_t>(value)};
    return RowUse::Stored;
}

const DataTableLayout<Part> kManualData[] = {
    {kRfLevelManualData, CellKey::Pair, 0, ManualResults::kPairs, kManualColumns, putManual, takeManual}};
const ManualLayout<Part> kManual{kRfLevelManual, &ManualResults::Parts::rfLevel, kManualData};

} // namespace rf_level
} // namespace

const FamilyTables kRfLevelTables{makeStageTable<rf_level::Block, &rf_level::kStage>, makeManualTable<rf_level::Part, &rf_level::kManual>};

} // namespace jobdb
