/*
 * Converts DMM readings to and from the two stored cell shapes, a manual-results group and a
 * job-file result cell, and finds a function's cell in a part's lists. The static_asserts tie the
 * function table's rows and its pending mark to the stored layout at compile time, so a reordered
 * table fails to build instead of storing readings in the wrong row. read and write both go
 * through slot, which turns away cells out of range and functions that belong to the other kind of
 * list.
 */
#include "passes/dmm/DmmResultCell.h"

#include "jobdb/ResultsLayout.h"

#include <type_traits>

namespace {

using jobdb::ManualResults;

// The function table's rows are the stored rows: checked here, where both are seen.
static_assert(dmm::rowOf(DmmFunction::Vdc) == ManualResults::Vdc);
static_assert(dmm::rowOf(DmmFunction::Vac) == ManualResults::Vac);
static_assert(dmm::rowOf(DmmFunction::Res) == ManualResults::Res);
static_assert(dmm::rowOf(DmmFunction::Cap) == ManualResults::Cap);
static_assert(dmm::rowOf(DmmFunction::Idc) == ManualResults::Idc);
static_assert(dmm::rowOf(DmmFunction::Iac) == ManualResults::Iac);
// A stored no-value state is copied straight into a reading's flags, so it reads back as pending
// only while these marks equal the pending flag.
static_assert(ManualResults::kDmmNoValue == dmm::kPending);
static_assert(jobdb::ResultsLayout::kNoValueState == dmm::kPending);

// The function's cell in a list, or null where the list has none for it.
template <typename PartT> auto* slot(PartT& part, DmmList list, int cell, DmmFunction function) {
    using Cell = std::remove_reference_t<decltype(part.pairs[0][0])>;
    Cell* none = nullptr;
    // Unmeasured functions, negative cells and cells past the list's count get null; the pairs
    // list has kPairs cells and every other list kWires.
    if (!dmm::isMeasured(function) || cell < 0 || cell >= DmmResultCell::cellCount(list)) return none;
    const bool wireList = list == DmmList::Currents;
    // Currents have cells only in the Currents list, and the other functions only in the other
    // lists: IDC asked of Pairs, or VDC of Currents, gets null.
    if (dmm::isCurrent(function) != wireList) return none;
    const auto c = static_cast<std::size_t>(cell);
    const auto row = static_cast<std::size_t>(dmm::rowOf(function));
    switch (list) {
    case DmmList::Pairs:
        return &part.pairs[c][row];
    case DmmList::Currents:
        return &part.wires[c][row];
    case DmmList::Shield:
        return &part.shield[c][row];
    case DmmList::Earth:
        return &part.earth[c][row];
    }
    // Reached only for a list value outside the enum's four cases.
    return none;
}

} // namespace

DmmResultCell::Group DmmResultCell::toGroup(const DmmReading& reading) {
    return Group{reading.flags, reading.range, reading.value};
}

DmmReading DmmResultCell::fromGroup(const Group& cell, DmmFunction function) {
    return DmmReading{cell.value, cell.status, cell.range, function};
}

jobdb::ResultCell DmmResultCell::toResultCell(const DmmReading& reading) {
    return jobdb::ResultCell{reading.value, reading.range, reading.flags};
}

DmmReading DmmResultCell::fromResultCell(const jobdb::ResultCell& cell, DmmFunction function) {
    return DmmReading{cell.value, cell.state, cell.range, function};
}

int DmmResultCell::cellCount(DmmList list) {
    return list == DmmList::Pairs ? ManualResults::kPairs : ManualResults::kWires;
}

DmmReading DmmResultCell::read(const Part& part, DmmList list, int cell, DmmFunction function) {
    const Group* g = slot(part, list, cell, function);
    // A cell with no slot reads as pending, so callers need not tell a bad index from an empty
    // cell.
    return g ? fromGroup(*g, function) : DmmReading::pending(function);
}

bool DmmResultCell::write(Part& part, DmmList list, int cell, const DmmReading& reading) {
    Group* g = slot(part, list, cell, reading.function);
    if (!g) return false;
    *g = toGroup(reading);
    return true;
}
