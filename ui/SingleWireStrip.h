#pragma once
// The strip of the eight single wires in the current wire order, for screens that select one wire.

#include "ui/PairStrip.h"

class SingleWireStrip : public PairStrip {
public:
    int rows() const override { return 8; }

protected:
    void rowLook(PairSelectionModel& model, int row, BoxColors& colors, std::string& first,
                 std::string& second) override;
    void tapped(PairSelectionModel& model, int row) override;
};
