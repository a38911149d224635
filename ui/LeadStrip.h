#pragma once
// A strip of the eight wires against one lead: lead 12 "S" (pair mode 1) or lead 11 "E" (pair mode 2).

#include "ui/PairStrip.h"

class LeadStrip : public PairStrip {
public:
    // lead 12 goes with pair mode 1, lead 11 with pair mode 2.
    explicit LeadStrip(std::uint8_t lead) : lead_(lead) {}
    int rows() const override { return 8; }
    std::uint8_t lead() const { return lead_; }
    int pairMode() const { return lead_ == 12 ? 1 : lead_ == 11 ? 2 : 0; }
    std::string leadLetter() const { return lead_ == 12 ? "S" : lead_ == 11 ? "E" : "?"; }

protected:
    void rowLook(PairSelectionModel& model, int row, BoxColors& colors, std::string& first,
                 std::string& second) override;
    void tapped(PairSelectionModel& model, int row) override;

private:
    std::uint8_t lead_;
};
