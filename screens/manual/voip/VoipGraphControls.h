#pragma once
// The VoIP analyzer's graph with its scale and the audio scope, and the controls round them: the graph
// mode (Frequency, Packet Hits, Payload), the window length buttons of the two time modes, and the
// spectrum options (Average, Peak, Current, Hamming window, audio filter). UI thread only; the graph and
// the scope are redrawn from the tables when their generation numbers move.

#include "screens/manual/voip/ArrivalGraph.h"
#include "screens/manual/voip/AudioScope.h"
#include "screens/manual/voip/GraphScale.h"
#include "voip/VoipOptions.h"
#include "voip/VoipTables.h"

#include <cstdint>

class DlgManualVoIPPlus;

class VoipGraphControls {
public:
    static constexpr double kShortestWindowMs = 1000.0, kLongestWindowMs = 10000.0, kWindowStepMs = 1000.0;

    VoipGraphControls(DlgManualVoIPPlus& screen, voip::VoipTables& tables, voip::VoipOptions& options);

    // onInitDialog: the graph, its scale and the scope attached; Frequency with Average and the Hamming
    // window ticked, and Frequency's scale.
    void bind();
    void onGraphMode(int id);
    // A window length button; only while a run is on and a time mode shows.
    void onWindowLength(int id, bool running);
    void onSpectrumOption(int id);
    // The graph's values and looks from the tables (when they moved, or always when forced).
    void refreshGraph(bool force);
    void refreshScope();
    // An empty graph of the current mode.
    void reset();
    // An empty graph that the next refresh draws again (the tables were emptied).
    void clear();
    // An empty scale after Clear.
    void clearScale();

    ArrivalGraph& graph() { return graph_; }
    GraphScale& scale() { return scale_; }
    AudioScope& scope() { return scope_; }

private:
    DlgManualVoIPPlus& screen_;
    voip::VoipTables& tables_;
    voip::VoipOptions& options_;
    ArrivalGraph graph_;
    GraphScale scale_;
    AudioScope scope_;
    std::uint32_t graphGeneration_ = ~0u, scopeGeneration_ = ~0u;
};
