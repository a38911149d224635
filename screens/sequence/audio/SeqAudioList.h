#pragma once
// The sequence audio screen's results list: 28 rows in the current wire order, columns Analog and
// Digital two fifths of the width each and Detect one fifth; each cell painted by the screen, a touch
// on a Detect cell handed to it.

#include "ui/GridList.h"

#include <functional>

class SeqAudioList : public GridList {
public:
    static constexpr int kAnalog = 0, kDigital = 1, kDetect = 2;
    using CellPainter = std::function<void(plat::DrawContext&, const plat::Rect&, int row, int column)>;
    using DetectTouch = std::function<void(int row)>;

    void setPainter(CellPainter painter) { painter_ = std::move(painter); }
    void setDetectTouch(DetectTouch touch) { touch_ = std::move(touch); }

    int columnCount() const override { return 3; }
    int columnWidth(int column, int totalWidth) const override;
    void drawCell(plat::DrawContext& dc, const plat::Rect& cell, int row, int column) override;
    void onCellClicked(int row, int column) override;

private:
    CellPainter painter_;
    DetectTouch touch_;
};
