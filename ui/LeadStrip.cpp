/*
 * Decides how each row of a lead strip looks and what a tap on it does, using the shared
 * PairSelectionModel. A row index maps to a wire while the lead stays fixed, and the model's lead
 * state for this strip's pair mode gates both the highlight and the tap.
 */
#include "ui/LeadStrip.h"

#include "ui/PairSelectionModel.h"

void LeadStrip::rowLook(PairSelectionModel& model, int row, BoxColors& colors, std::string& first,
                        std::string& second) {
    const std::uint8_t wire = model.wireAtPosition(row);
    first = std::to_string(wire);
    second = leadLetter();
    std::uint8_t p = 0, s = 0;
    model.getPair(p, s);
    const std::uint8_t state = model.leadState(pairMode());
    // A row shows as selected only when the model's current pair is this wire on this lead and the
    // lead state is neither 2, nor 0 with no test running.
    const bool selected = s == lead_ && p == wire && state != 2 && (state != 0 || model.testRunning());
    if (selected)
        colors = kSelected;
    else if (!model.isWireAvailable(wire))
        colors = kUnavailable;
    else
        colors = kNormal;
}

void LeadStrip::tapped(PairSelectionModel& model, int row) {
    const std::uint8_t state = model.leadState(pairMode());
    if (!model.plusHW() || state == 0 || state == 2) return;
    // While a test runs, a tap on a strip of another pair mode is ignored; otherwise the mode is
    // switched before the pair is requested.
    if (model.testRunning() && model.getPairMode() != pairMode()) return;
    model.setPairMode(static_cast<std::uint8_t>(pairMode()), true);
    requestPair(model.wireAtPosition(row), lead_);
}
