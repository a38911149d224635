// The RF spectrum family's tables. Sequence: T_RF_SPECTRUM_SEQUENCE and T_RF_SPECTRUM_SEQUENCE_DATA
// (flag and the 8,498-byte record per pair, NULL for flag 255). Manual: T_RF_SPECTRUM_MANUAL and
// T_RF_SPECTRUM_MANUAL_DATA, one row per pair that holds a spectrum.

#include "jobdb/FamilyTables.h"

#include "jobdb/ManualFamilyTable.h"
#include "jobdb/ResultTableNames.h"
#include "jobdb/RfSpectrumResultBlock.h"
#include "jobdb/StageFamilyTable.h"

#include <array>
#include <cstring>

namespace jobdb {

// Each family keeps its layout in a namespace of its own: the families use the same names.
namespace {
namespace rf_spectrum {

using namespace ResultTableNames;
using Block = RfSpectrumResultBlock;
using Part = std::array<ManualResults::RfSpectrumRecord, ManualResults::kPairs>;

constexpr std::size_t kBytes = ResultsLayout::kSpectrumBytes;
static_assert(sizeof(ManualResults::RfSpectrumRecord::spectrum) == kBytes);

const Column kStageColumns[] = {{"FLAGS", "INTEGER NOT NULL"}, {"SPECTRUM", "BLOB"}};

bool putStage(const Block& block, int cell, CellRow& row) {
    std::uint8_t flag = ResultsLayout::kNoRecord;
    std::uint8_t* record = row.bytes(kBytes);
    block.getBytes(cell, &flag, record);
    row.add(std::int32_t{flag});
    if (flag == ResultsLayout::kNoRecord)
        row.addNull();
    else
        row.addBlob(record, kBytes);
    return true;
}
// A spectrum of another length is no spectrum: the pair gets flag 255.
RowUse takeStage(Block& block, int cell, const CellValues& v) {
    int size = 0;
    const std::uint8_t* data = v.blob(1, size);
    auto flag = static_cast<std::uint8_t>(v.integer(0));
    if (size != static_cast<int>(kBytes)) {
        flag = ResultsLayout::kNoRecord;
        data = nullptr;
    } else if (flag == ResultsLayout::kNoRecord) {
        data = nullptr;
    }
    block.set(cell, flag, data, 1);
    return RowUse::Stored;
}

const DataTableLayout<Block> kStageData[] = {{kRfSpectrumSequenceData, CellKey::Pair, 0,
                                              ResultsLayout::kPairCount, kStageColumns, putStage, takeStage}};
const StageLayout<Block> kStage{TestFamily::RfSpectrum, kRfSpectrumSequence, kStageData};

const Column kManualColumns[] = {{"FLAGS", "INTEGER NOT NULL"}, {"SPECTRUM", "BLOB"}};

bool putManual(const Part& part, int cell, CellRow& row) {
    const ManualResults::RfSpectrumRecord& r = part[static_cast<std::size_t>(cell)];
    if (!r.status) return false;
    row.add(static_cast<std::int32_t>(r.status));
    row.addBlob(r.spectrum.data(), r.spectrum.size());
    return true;
}
RowUse takeManual(Part& part, int cell, const CellValues& v) {
    const auto status = static_cast<std::uint32_t>(v.integer(0) & 1);
    int size = 0;
    const std::uint8_t* data = v.blob(1, size);
    if (status && size != static_cast<int>(kBytes)) return RowUse::Failed;
    ManualResults::RfSpectrumRecord& r = part[static_cast<std::size_t>(cell)];
    r.status = status;
    if (status) std::memcpy(r.spectrum.data(), data, kBytes);
    return RowUse::Stored;
}

const DataTableLayout<Part> kManualData[] = {
    {kRfSpectrumManualData, CellKey::Pair, 0, ManualResults::kPairs, kManualColumns, putManual, takeManual}};
const ManualLayout<Part> kManual{kRfSpectrumManual, &ManualResults::Parts::rfSpectrum, kManualData};

} // namespace rf_spectrum
} // namespace

const FamilyTables kRfSpectrumTables{makeStageTable<rf_spectrum::Block, &rf_spectrum::kStage>, makeManualTable<rf_spectrum::Part, &rf_spectrum::kManual>};

} // namespace jobdb
