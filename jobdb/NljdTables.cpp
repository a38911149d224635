// The NLJD family's tables. Sequence: T_NLJD_SEQUENCE and T_NLJD_SEQUENCE_DATA (power byte and the
// 2nd- and 3rd-harmonic values per pair). Manual: T_NLJD_MANUAL and T_NLJD_MANUAL_DATA (status, last
// and highest level of both harmonics; a recalled peak is never below its value).

#include "jobdb/FamilyTables.h"

#include "jobdb/ManualFamilyTable.h"
#include "jobdb/NljdResultBlock.h"
#include "jobdb/ResultTableNames.h"
#include "jobdb/StageFamilyTable.h"

#include <algorithm>
#include <array>

namespace jobdb {

// Each family keeps its layout in a namespace of its own: the families use the same names.
namespace {
namespace nljd {

using namespace ResultTableNames;
using Block = NljdResultBlock;
using Part = std::array<ManualResults::NljdCell, ManualResults::kPairs>;
using Harmonic = ManualResults::NljdHarmonic;

const Column kStageColumns[] = {
    {"POWER", "INTEGER NOT NULL"}, {"SECOND", "INTEGER NOT NULL"}, {"THIRD", "INTEGER NOT NULL"}};

bool putStage(const Block& block, int cell, CellRow& row) {
    std::uint8_t power = 0;
    std::uint16_t second = 0, third = 0;
    block.get(cell, &power, &second, &third);
    row.add(std::int32_t{power});
    row.add(std::int32_t{second});
    row.add(std::int32_t{third});
    return true;
}
RowUse takeStage(Block& block, int cell, const CellValues& v) {
    block.set(cell, static_cast<std::uint8_t>(v.integer(0) & 0xFF),
              static_cast<std::uint16_t>(v.integer(1) & 0xFFFF), static_cast<std::uint16_t>(v.integer(2)), 1);
    return RowUse::Stored;
}

const DataTableLayout<Block> kStageData[] = {
    {kNljdSequenceData, CellKey::Pair, 0, ResultsLayout::kPairCount, kStageColumns, putStage, takeStage}};
const StageLayout<Block> kStage{TestFamily::Nljd, kNljdSequence, kStageData};

// Only the 2nd harmonic's status and value are declared NOT NULL in the device's files ("INTEGER "
// with its space is theirs too).
const Column kManualColumns[] = {{"FLAGS2", "INTEGER NOT NULL"}, {"VALUE2", "INTEGER NOT NULL"},
                                 {"PEAK2", "INTEGER "},          {"FLAGS3", "INTEGER"},
                                 {"VALUE3", "INTEGER"},          {"PEAK3", "INTEGER"}};

void addHarmonic(CellRow& row, const Harmonic& h) {
    row.add(std::int32_t{h.status});
    row.add(std::int32_t{h.value});
    row.add(std::int32_t{h.peak});
}

bool putManual(const Part& part, int cell, CellRow& row) {
    addHarmonic(row, part[static_cast<std::size_t>(cell)].second);
    addHarmonic(row, part[static_cast<std::size_t>(cell)].third);
    return true;
}
// Levels 0..255 only; a peak below its value is raised to it.
RowUse takeManual(Part& part, int cell, const CellValues& v) {
    constexpr int kLevelColumns[] = {1, 2, 4, 5}; // VALUE2, PEAK2, VALUE3, PEAK3
    std::int64_t level[4];
    for (int k = 0; k < 4; ++k) {
        level[k] = v.integer(kLevelColumns[k]);
        if (level[k] < 0 || level[k] > 255) return RowUse::Skipped;
    }
    auto harmonic = [&](int flagsColumn, std::int64_t value, std::int64_t peak) {
        return Harmonic{static_cast<std::uint8_t>(v.integer(flagsColumn) & 1),
                        static_cast<std::uint16_t>(value), static_cast<std::uint16_t>(std::max(value, peak))};
    };
    part[static_cast<std::size_t>(cell)].second = harmonic(0, level[0], level[1]);
    part[static_cast<std::size_t>(cell)].third = harmonic(3, level[2], level[3]);
    return RowUse::Stored;
}

const DataTableLayout<Part> kManualData[] = {
    {kNljdManualData, CellKey::Pair, 0, ManualResults::kPairs, kManualColumns, putManual, takeManual}};
const ManualLayout<Part> kManual{kNljdManual, &ManualResults::Parts::nljd, kManualData};

} // namespace nljd
} // namespace

const FamilyTables kNljdTables{makeStageTable<nljd::Block, &nljd::kStage>, makeManualTable<nljd::Part, &nljd::kManual>};

} // namespace jobdb
