// The DMM family's tables. Sequence: T_DMM_SEQUENCE with the VCR, SHIELD, EG and I data tables; manual:
// T_DMM_MANUAL with the same four. The SHIELD and EG tables hold cells 0..7 labelled against lead 12
// and lead 11 (written only on hardware that reaches those leads); the manual shield and earth cells
// carry four measurements, so their AFOM columns hold the no-value mark and are ignored on recall.
// Every loaded row tells the DMM display (the sequence's, or the manual store's observers).

#include "jobdb/FamilyTables.h"

#include "jobdb/DmmResultBlock.h"
#include "jobdb/ManualFamilyTable.h"
#include "jobdb/ResultTableNames.h"
#include "jobdb/StageFamilyTable.h"

namespace jobdb {

// Each family keeps its layout in a namespace of its own: the families use the same names.
namespace {
namespace dmm {

using namespace ResultTableNames;
using Block = DmmResultBlock;
using Part = ManualResults::DmmPart;
using Group = ManualResults::DmmGroup;

constexpr const char* kInt = "INTEGER NOT NULL";

// Per measurement: the state character, the 16-bit value and the range.
const Column kPairColumns[] = {{"FLAGS_VDC", kInt},  {"VALUE_VDC", kInt},  {"RANGE_VDC", kInt},
                               {"FLAGS_VAC", kInt},  {"VALUE_VAC", kInt},  {"RANGE_VAC", kInt},
                               {"FLAGS_R", kInt},    {"VALUE_R", kInt},    {"RANGE_R", kInt},
                               {"FLAGS_C", kInt},    {"VALUE_C", kInt},    {"RANGE_C", kInt},
                               {"FLAGS_AFOM", kInt}, {"VALUE_AFOM", kInt}, {"RANGE_AFOM", kInt}};
const Column kCurrentColumns[] = {{"FLAGS_IDC", kInt}, {"VALUE_IDC", kInt}, {"RANGE_IDC", kInt},
                                  {"FLAGS_IAC", kInt}, {"VALUE_IAC", kInt}, {"RANGE_IAC", kInt}};

void addCell(CellRow& row, std::uint8_t state, std::uint16_t value, std::uint8_t range) {
    row.add(std::int32_t{state});
    row.add(std::int32_t{value});
    row.add(std::int32_t{range});
}

// Measurement k of a row: state, value, range.
Group groupAt(const CellValues& v, int k) {
    return Group{static_cast<std::uint8_t>(v.integer(3 * k)), static_cast<std::uint8_t>(v.integer(3 * k + 2)),
                 static_cast<std::uint16_t>(v.integer(3 * k + 1))};
}

// Sequence: the block's pair rows (shield and earth cells 0..7 too) and wire rows.
template <int Rows, auto Get> bool putCells(const Block& block, int cell, CellRow& row) {
    for (int r = 0; r < Rows; ++r) {
        std::uint16_t value = 0;
        std::uint8_t range = 0, state = 0;
        (block.*Get)(cell, r, &value, &range, &state);
        addCell(row, state, value, range);
    }
    return true;
}
template <int Rows, auto Set> RowUse takeCells(Block& block, int cell, const CellValues& v) {
    for (int r = 0; r < Rows; ++r) {
        const Group g = groupAt(v, r);
        (block.*Set)(cell, r, g.value, g.range, g.status, 1);
    }
    return RowUse::Stored;
}
constexpr auto putPair = putCells<Block::kPairRows, &Block::getPairCell>;
constexpr auto takePair = takeCells<Block::kPairRows, &Block::setPairCell>;
constexpr auto putWire = putCells<Block::kWireRows, &Block::getWireCell>;
constexpr auto takeWire = takeCells<Block::kWireRows, &Block::setWireCell>;

const DataTableLayout<Block> kStageData[] = {
    {kDmmSequenceVcrData, CellKey::Pair, 0, ResultsLayout::kPairCount, kPairColumns, putPair, takePair},
    {kDmmSequenceShieldData, CellKey::Pair, 1, ResultsLayout::kWireCount, kPairColumns, putPair, takePair},
    {kDmmSequenceEgData, CellKey::Pair, 2, ResultsLayout::kWireCount, kPairColumns, putPair, takePair},
    {kDmmSequenceIData, CellKey::Wire, 0, ResultsLayout::kWireCount, kCurrentColumns, putWire, takeWire},
};
const StageLayout<Block> kStage{TestFamily::Dmm, kDmmSequence, kStageData, true};

// Manual: the pair cells, the shield and earth cells (no AFOM against a lead) and the wire cells.
template <auto Cells> bool putGroups(const Part& part, int cell, CellRow& row) {
    const auto& groups = (part.*Cells)[static_cast<std::size_t>(cell)];
    for (const Group& g : groups)
        addCell(row, g.status, g.value, g.range);
    if (groups.size() == 4) addCell(row, Group{}.status, Group{}.value, Group{}.range);
    return true;
}
template <auto Cells> RowUse takeGroups(Part& part, int cell, const CellValues& v) {
    auto& cells = part.*Cells;
    if (cell >= static_cast<int>(cells.size())) return RowUse::Skipped;
    auto& groups = cells[static_cast<std::size_t>(cell)];
    for (std::size_t m = 0; m < groups.size(); ++m)
        groups[m] = groupAt(v, static_cast<int>(m));
    return RowUse::Stored;
}

const DataTableLayout<Part> kManualData[] = {
    {kDmmManualVcrData, CellKey::Pair, 0, ManualResults::kPairs, kPairColumns, putGroups<&Part::pairs>,
     takeGroups<&Part::pairs>},
    {kDmmManualShieldData, CellKey::Pair, 1, ManualResults::kWires, kPairColumns, putGroups<&Part::shield>,
     takeGroups<&Part::shield>},
    {kDmmManualEgData, CellKey::Pair, 2, ManualResults::kWires, kPairColumns, putGroups<&Part::earth>,
     takeGroups<&Part::earth>},
    {kDmmManualIData, CellKey::Wire, 0, ManualResults::kWires, kCurrentColumns, putGroups<&Part::wires>,
     takeGroups<&Part::wires>},
};
const ManualLayout<Part> kManual{kDmmManual, &ManualResults::Parts::dmm, kManualData, true};

} // namespace dmm
} // namespace

const FamilyTables kDmmTables{makeStageTable<dmm::Block, &dmm::kStage>, makeManualTable<dmm::Part, &dmm::kManual>};

} // namespace jobdb
