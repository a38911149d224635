/*
 * Maps a snapshot of run flags to each control's enabled and shown flags in one pass with no state
 * kept, so the screen may recompute after any flag change.
 */
#include "voip/VoipControlRules.h"

namespace voip {

VoipControlRules::Controls VoipControlRules::compute(const State& s) {
    Controls c;
    c.filtersEnabled = !s.receiving;
    c.editEnabled = !s.receiving && (s.portsMode || s.ipsMode);
    c.captureEnabled = c.listenEnabled = c.codecEnabled = c.audioFilterEnabled = s.receiving;
    c.spectrumOptionsEnabled = s.frequencyMode;
    c.loadFileEnabled = !s.captureQueued && !s.capturing && !s.live;
    c.clearEnabled = !s.replaying;
    c.listenShown = s.receiving && s.streamSelected;
    c.scopeShown = s.receiving && s.streamSelected && s.listening;
    c.statusShown = s.streamListShown && s.streamSelected;
    // Show All, the codec and the status type need the status frame and receiving, and Audio
    // Filter further needs listening.
    c.showAllShown = c.codecShown = c.statusTypeShown = c.statusShown && s.receiving;
    c.audioFilterShown = c.codecShown && s.listening;
    c.sortShown = s.streamListShown;
    return c;
}

} // namespace voip
