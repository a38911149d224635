#pragma once
// The RF spectrum screens' pair list: 28 rows in the current wire order; a row is white when its pair
// holds data (side A of the records: the manual live records, the current stage of the live sequence;
// a pair without a slot: the sweep graph's own record) and reads "Show" when the pair's trace is drawn.
// A tap toggles Show. A change of a pair with data, or of another pair than the current one, repaints
// the sweep graph.

#include "passes/rfspectrum/SpectrumRecords.h"
#include "ui/GridList.h"

#include <array>

class PairShowList : public GridList {
public:
    static constexpr plat::ColorRef kShowText = 0x404040;

    explicit PairShowList(const SpectrumRecords& records) : records_(records) { shown_.fill(true); }
    void setGraph(plat::Window* graph) { graph_ = graph; }

    int rowCount() const override { return SpectrumRecords::kPairs; }
    void drawCell(plat::DrawContext& dc, const plat::Rect& cell, int row, int column) override;
    void onCellClicked(int row, int column) override;
    void setShown(int slot, bool shown);
    bool shown(int slot) const {
        return slot >= 0 && slot < rowCount() && shown_[static_cast<std::size_t>(slot)];
    }
    // The pair slot of the selected pair (-1 none).
    static int currentSlot();

private:
    static int slotOfRow(int row);

    const SpectrumRecords& records_;
    plat::Window* graph_ = nullptr;
    std::array<bool, SpectrumRecords::kPairs> shown_{};
};
