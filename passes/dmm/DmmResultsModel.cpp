/*
 * Works out what each DMM result cell shows, from a private copy of two DMM parts. refresh() pulls
 * both parts from the Source into live_ and reference_, then walks every list, column and row to
 * rebuild the column scales. look() and reading() later read only that copy, mapping a screen row
 * to a stored cell through the wire order at the time of the call. The manual-results constructor
 * owns a ManualSource built on the results, while the other constructor borrows the caller's
 * source.
 */
#include "passes/dmm/DmmResultsModel.h"

#include "passes/dmm/DmmResultCell.h"

#include "core/wires/WireMap.h"

#include <cfloat>
#include <vector>

using jobdb::ManualResults;

class DmmResultsModel::ManualSource : public DmmResultsModel::Source {
public:
    // Only a reference is kept, so the results must outlive this source and its model.
    explicit ManualSource(const ManualResults& results) : results_(results) {}
    void copy(ManualResults::DmmPart& live, ManualResults::DmmPart& reference) const override {
        // Each set is read through the store with a lambda that picks out the parts' dmm member.
        live = results_.read(ManualResults::Live, [](const ManualResults::Parts& p) { return p.dmm; });
        reference = results_.read(ManualResults::Reference, [](const ManualResults::Parts& p) { return p.dmm; });
    }

private:
    const ManualResults& results_;
};

DmmResultsModel::DmmResultsModel(const ManualResults& results, const WireMap& order)
    : ownSource_(std::make_unique<ManualSource>(results)), source_(*ownSource_), order_(order) {
    // FLT_MAX marks a column with no value, the same answer columnScale gives for an empty column.
    for (auto& list : scales_)
        list.fill(FLT_MAX);
}

DmmResultsModel::DmmResultsModel(const Source& source, const WireMap& order) : source_(source), order_(order) {
    for (auto& list : scales_)
        list.fill(FLT_MAX);
}

DmmResultsModel::~DmmResultsModel() = default;

int DmmResultsModel::rowCount(DmmList list) {
    return DmmResultCell::cellCount(list);
}

int DmmResultsModel::columnCount(DmmList list) {
    return list == DmmList::Currents ? 2 : 4;
}

DmmFunction DmmResultsModel::columnFunction(DmmList list, int column) {
    // The columns are the stored rows of the list's cells.
    return dmm::functionAtRow(list == DmmList::Currents, column);
}

int DmmResultsModel::cellOfRow(DmmList list, int row) const {
    if (list == DmmList::Pairs) {
        int natural = 0;
        // A row the wire order cannot map, or whose natural pair lies outside the stored pairs,
        // gets -1 and then reads as pending.
        if (!order_.orderedToNaturalPair(row, &natural) || natural < 0 || natural >= ManualResults::kPairs)
            return -1;
        return natural;
    }
    std::uint8_t wire = 0;
    // Wires count from 1 and cells from 0: wire 3 is cell 2, while wire 0 or a wire above kWires
    // gives -1.
    if (!order_.wireAtPosition(row, &wire) || wire < 1 || wire > ManualResults::kWires) return -1;
    return wire - 1;
}

DmmResultsModel::Sides DmmResultsModel::sides(DmmList list, int row, int column) const {
    const DmmFunction function = columnFunction(list, column);
    const int cell = cellOfRow(list, row);
    if (cell < 0) return {DmmReading::pending(function), DmmReading::pending(function)};
    return {DmmResultCell::read(live_, list, cell, function),
            DmmResultCell::read(reference_, list, cell, function)};
}

DmmReading DmmResultsModel::reading(ManualResults::Set set, DmmList list, int row, int column) const {
    const Sides both = sides(list, row, column);
    return set == ManualResults::Reference ? both.reference : both.live;
}

bool DmmResultsModel::refresh(const View& view) {
    view_ = view;
    source_.copy(live_, reference_);
    // The old scales are kept so the result can tell whether any column's scale moved.
    const auto before = scales_;
    std::vector<DmmShownValue> values;
    for (int l = 0; l < kLists; ++l) {
        const auto list = static_cast<DmmList>(l);
        // Currents have two columns, so their scales_ entries 2 and 3 keep the constructor's
        // FLT_MAX, and columnScale never returns them.
        for (int column = 0; column < columnCount(list); ++column) {
            values.clear();
            for (int row = 0; row < rowCount(list); ++row) {
                const Sides both = sides(list, row, column);
                values.push_back(
                    DmmCellMath::shown(both.live, both.reference, view_.compare, view_.difference));
            }
            scales_[static_cast<std::size_t>(l)][static_cast<std::size_t>(column)] =
                DmmCellMath::columnScale(values);
        }
    }
    return scales_ != before;
}

float DmmResultsModel::columnScale(DmmList list, int column) const {
    if (column < 0 || column >= columnCount(list)) return FLT_MAX;
    return scales_[static_cast<std::size_t>(list)][static_cast<std::size_t>(column)];
}

DmmResultsModel::CellLook DmmResultsModel::look(DmmList list, int row, int column, int innerWidth) const {
    const Sides both = sides(list, row, column);
    const DmmShownValue value =
        DmmCellMath::shown(both.live, both.reference, view_.compare, view_.difference);
    CellLook look;
    look.text = DmmCellMath::text(both.live, both.reference, view_.compare, view_.difference);
    look.style = DmmCellMath::textStyle(value.flags);
    // Bars are worked out only when the view draws them; otherwise bar stays 0 and negative stays
    // false.
    if (view_.bars) {
        look.bar = DmmCellMath::barLength(value, columnScale(list, column), innerWidth);
        look.negative = value.value < 0;
    }
    return look;
}
