#pragma once
// The strip of the 28 wire pairs (pair mode 0). A tap asks the parent for the row's pair through the
// current wire order, and does nothing while a test runs.

#include "ui/PairStrip.h"

class PairsStrip : public PairStrip {
public:
    int rows() const override { return 28; }
    // Whether (a, b) shows as selected: the current pair, or the pending one while pending; with a
    // wire order other than the default, the reversed forms too.
    static bool isSelected(const PairSelectionModel& model, std::uint8_t a, std::uint8_t b);

protected:
    void rowLook(PairSelectionModel& model, int row, BoxColors& colors, std::string& first,
                 std::string& second) override;
    void tapped(PairSelectionModel& model, int row) override;
};
