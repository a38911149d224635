#pragma once
// The FDR screen's pair list: one row per pair in the current wire order, white when the pair holds
// data in the compare view shown, "Show" when its traces are drawn; a tap toggles Show.

#include "passes/fdr/FdrPlotModel.h"
#include "ui/GridList.h"

#include <array>

class FdrTracePlot;

class FdrPairList : public GridList {
public:
    static constexpr plat::ColorRef kShowText = 0x404040;

    explicit FdrPairList(const FdrPlotModel& model) : model_(model) { shown_.fill(true); }
    void setPlot(FdrTracePlot* plot) { plot_ = plot; }

    int rowCount() const override { return jobdb::ManualResults::kPairs; }
    void drawCell(plat::DrawContext& dc, const plat::Rect& cell, int row, int column) override;
    void onCellClicked(int row, int column) override;
    void onRowClicked(int row);
    void setShow(int slot, bool flag);
    bool shown(int slot) const { return slot >= 0 && slot < rowCount() && shown_[static_cast<std::size_t>(slot)]; }
    const std::array<bool, jobdb::ManualResults::kPairs>& shownSlots() const { return shown_; }

private:
    int compareView() const; // the plot's
    int slotOfRow(int row) const;

    const FdrPlotModel& model_;
    FdrTracePlot* plot_ = nullptr;
    std::array<bool, jobdb::ManualResults::kPairs> shown_{};
};
