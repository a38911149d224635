#pragma once
// The parts the manual and sequence RF spectrum screens share: the sweep and analyze graphs, the pair
// list, the audio waveform, the mode buttons, the four zoom buttons, the frequency edit with "Go", and
// their rules: the zooms, "Go", the marker keys and knob, which zoom buttons are enabled, the layout,
// the observers the parts watch while the screen is shown, and the repaint of a graph the run drew. Which graph is active follows the mode
// (sweep: the sweep graph). UI thread only.

#include "core/boards/analog/RfSpectrumResult.h"
#include "passes/rfspectrum/SpectrumRecords.h"
#include "platform/base/Messages.h"
#include "platform/gui/EditControl.h"
#include "resources/dialogs/manual/RfSpectrumTemplates.h"
#include "screens/manual/rfspectrum/ModeButton.h"
#include "screens/manual/rfspectrum/PairShowList.h"
#include "screens/manual/rfspectrum/SpectrumGraph.h"
#include "screens/manual/rfspectrum/SpectrumWindowGraph.h"
#include "screens/manual/rfspectrum/WaveformWnd.h"
#include "ui/GreenButton.h"

#include <functional>

class DlgBase;

class RfSpectrumView {
public:
    using T = RfSpectrumTemplates;
    static constexpr int kZoomInKey = 25, kRightKey = 26, kZoomOutKey = 27, kLeftKey = 28;
    static constexpr int kSweepGraphWidth = 517;
    // Posted to the screen when the run drew into a graph (wParam 0 the analyze graph, 1 the sweep graph).
    static constexpr std::uint32_t kGraphDrawnMessage = plat::WM_APP + 5;

    RfSpectrumView(DlgBase& dialog, const SpectrumRecords& records, const RfSpectrumResult& result,
                   AudioInput& audio, std::function<bool()> sweeping);

    // onInitDialog: binds the controls, limits the edit to 5 digits, sizes the graphs to whole grid cells.
    void bind();
    // The audio input's buffers to the waveform, the ranges and the trace drawing to the graphs.
    void attachObservers();
    void detachObservers();

    bool analyzeMode() const { return analyzeMode_; }
    // Sweep (analyze false) or Analyze: the mode and the active graph change together.
    void setMode(bool analyze);
    void focusActive();
    void redraw();
    void redrawButtons();
    // Sweep and Analyze enabled again (a run ended or the screen was reset).
    void enableModes();
    void showAllPairs(bool show);
    // Analyze: the window round the marker's frequency, the view moved into it when outside.
    void placeWindowAtMarker();
    // Any thread: tells the screen that the run drew into a graph.
    void postGraphDrawn(bool sweep);
    // The screen's kGraphDrawnMessage: that graph repainted; false for any other message.
    bool onGraphDrawn(std::uint32_t message, plat::WParam w);

    void zoomSweepIn();
    void zoomSweepOut();
    void zoomWindowIn();
    void zoomWindowOut();
    void updateZoomButtons();
    // The edit changed: "Go" enabled for 30..85,000 only.
    void onFrequencyChanged();
    // "Go": the span centred on the typed frequency (in Analyze mode the window and view too).
    void onGo();
    // Keys 25-28 on the focused graph (the active one when nothing has the focus); false when another
    // control has the focus or the key is another one.
    bool onKey(int keyCode, int count);
    // A knob turn as a marker key.
    bool onKnob(int steps);
    // The edit box empty and "Go" disabled.
    void clearFrequency();
    // The four zoom buttons, "Go" and the edit (EN_CHANGE, Enter while "Go" is enabled); false for
    // any other control.
    bool onCommand(int id, int code);

    SpectrumGraph sweepGraph;
    SpectrumWindowGraph windowGraph;
    PairShowList pairList;
    WaveformWnd waveform;
    ModeButton sweepButton;
    ModeButton analyzeButton;
    GreenButton sweepZoomIn;
    GreenButton sweepZoomOut;
    GreenButton windowZoomIn;
    GreenButton windowZoomOut;
    GreenButton goButton;
    plat::EditControl frequency;

private:
    bool otherControlHasFocus() const;

    DlgBase& dialog_;
    AudioInput& audio_;
    bool analyzeMode_ = false;
};
