// The audio family's tables. Sequence: T_AUDIO_SEQUENCE and T_AUDIO_SEQUENCE_DATA (level and
// correlation per pair). Manual: T_AUDIO_MANUAL with the pair, shield and earth data tables; a row
// keeps the status and the peak level, and a recalled cell gets the peak as its level too (the last
// level is not stored).

#include "jobdb/FamilyTables.h"

#include "jobdb/AudioResultBlock.h"
#include "jobdb/ManualFamilyTable.h"
#include "jobdb/ResultTableNames.h"
#include "jobdb/StageFamilyTable.h"

namespace jobdb {

// Each family keeps its layout in a namespace of its own: the families use the same names.
namespace {
namespace audio {

using namespace ResultTableNames;
using Block = AudioResultBlock;
using Part = ManualResults::AudioPart;
using Cell = ManualResults::AudioCell;

const Column kStageColumns[] = {{"LEVEL_VALUE", "INTEGER NOT NULL"}, {"CORREL_VALUE", "INTEGER NOT NULL"}};

bool putStage(const Block& block, int cell, CellRow& row) {
    std::uint32_t level = 0;
    std::int32_t correlation = 0;
    block.get(cell, &level, &correlation);
    row.add(std::int64_t{level}); // 32-bit unsigned: it travels as a 64-bit value
    row.add(correlation);
    return true;
}
RowUse takeStage(Block& block, int cell, const CellValues& v) {
    block.set(cell, static_cast<std::uint32_t>(v.integer(0)), static_cast<std::int32_t>(v.integer(1)), 1);
    return RowUse::Stored;
}

const DataTableLayout<Block> kStageData[] = {
    {kAudioSequenceData, CellKey::Pair, 0, ResultsLayout::kPairCount, kStageColumns, putStage, takeStage}};
const StageLayout<Block> kStage{TestFamily::Audio, kAudioSequence, kStageData};

const Column kManualColumns[] = {{"FLAGS", "INTEGER NOT NULL"}, {"VALUE", "INTEGER NOT NULL"}};

template <auto Cells> bool putManual(const Part& part, int cell, CellRow& row) {
    const Cell& c = (part.*Cells)[static_cast<std::size_t>(cell)];
    row.add(std::int32_t{c.status});
    row.add(std::int32_t{c.peak});
    return true;
}
template <auto Cells> RowUse takeManual(Part& part, int cell, const CellValues& v) {
    const auto value = static_cast<std::uint32_t>(v.integer(1));
    auto& cells = part.*Cells;
    if (value > 128 || cell >= static_cast<int>(cells.size())) return RowUse::Skipped;
    const auto flags = static_cast<std::uint8_t>(v.integer(0) & 1);
    cells[static_cast<std::size_t>(cell)] =
        Cell{flags, static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value)};
    return RowUse::Stored;
}

const DataTableLayout<Part> kManualData[] = {
    {kAudioManualData, CellKey::Pair, 0, ManualResults::kPairs, kManualColumns, putManual<&Part::pairs>,
     takeManual<&Part::pairs>},
    {kAudioManualShieldData, CellKey::Pair, 1, ManualResults::kWires, kManualColumns,
     putManual<&Part::shield>, takeManual<&Part::shield>},
    {kAudioManualEgData, CellKey::Pair, 2, ManualResults::kWires, kManualColumns, putManual<&Part::earth>,
     takeManual<&Part::earth>},
};
const ManualLayout<Part> kManual{kAudioManual, &ManualResults::Parts::audio, kManualData};

} // namespace audio
} // namespace

const FamilyTables kAudioTables{makeStageTable<audio::Block, &audio::kStage>, makeManualTable<audio::Part, &audio::kManual>};

} // namespace jobdb
