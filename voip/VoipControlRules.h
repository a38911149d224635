#pragma once
// Which of the analyzer's controls are enabled and shown, from the run's flags, in the screen's seven
// rules: the filters only while not receiving; Capture, Listen, the codec and Audio Filter only while
// receiving; the spectrum options only in Frequency mode; Load File only with no capture and no live
// run, Clear only with no replay; Listen shown with a stream selected, the scope while listening to
// it; the Stream Status frame with the stream list and a selection; the sort choice with the stream
// list.

namespace voip {

struct VoipControlRules {
    struct State {
        bool receiving = false, live = false, replaying = false;
        bool captureQueued = false, capturing = false;
        bool listening = false, streamSelected = false;
        bool portsMode = false, ipsMode = false;
        bool frequencyMode = true;
        bool streamListShown = true;
    };
    struct Controls {
        bool filtersEnabled = false, editEnabled = false;
        bool captureEnabled = false, listenEnabled = false, codecEnabled = false, audioFilterEnabled = false;
        bool spectrumOptionsEnabled = false;
        bool loadFileEnabled = false, clearEnabled = false;
        bool listenShown = false, scopeShown = false;
        bool statusShown = false, showAllShown = false, codecShown = false, statusTypeShown = false;
        bool audioFilterShown = false;
        bool sortShown = false;
    };

    static Controls compute(const State& s);
};

} // namespace voip
