#pragma once
// The RF level stream's views on a screen, shared by the manual and sequence RF level screens: the
// time graph and the level bar (RfLevelDisplay), the time-window choice under them, and the two
// timers that repaint them while a run goes on (timer 1 the bar every 500 ms, timer 2 the graph
// every second). The screen forwards its time choice and timers here.

#include "screens/manual/rflevel/RfLevelDisplay.h"

#include "platform/gui/ComboBox.h"
#include "platform/gui/Dialog.h"

class RfLevelViews {
public:
    static constexpr unsigned kBarTimer = 1, kGraphTimer = 2;
    static constexpr unsigned kBarPeriodMs = 500, kGraphPeriodMs = 1000;
    struct TimeChoice {
        const char* text;
        int seconds;
    };
    static constexpr TimeChoice kTimeChoices[] = {{"30 seconds", 30}, {"1 minute", 60},   {"2 minutes", 120},
                                                  {"3 minutes", 180}, {"4 minutes", 240}, {"5 minutes", 300}};

    RfLevelViews(RfLevelDisplay::Edge edge, const RfLevelHistory& history)
        : graph_(RfLevelDisplay::Kind::Graph, edge, history), bar_(RfLevelDisplay::Kind::Bar, edge, history) {}

    // Binds the graph, the bar and the time choice (filled, "30 seconds" chosen) to the dialog's items.
    void bind(plat::Dialog& dialog, int graphId, int barId, int timeId);
    // The time choice changed: the graph's window follows, repainted when it changed.
    void onTimeChosen();
    void onTimer(unsigned timerId);
    void startTimers(plat::Window& screen);
    void stopTimers(plat::Window& screen);
    void redraw();
    // The level bar empty while the board does not answer, and live again.
    void setLive(bool live);

    RfLevelDisplay& graph() { return graph_; }
    RfLevelDisplay& bar() { return bar_; }
    plat::ComboBox& time() { return time_; }

private:
    RfLevelDisplay graph_;
    RfLevelDisplay bar_;
    plat::ComboBox time_;
};
