/*
 * Joins one screen's dialog to its RF level views. bind fills the time choice and sets the graph's
 * window to match the first choice. Later selections move that window. The timers are set on the
 * screen's own window, so the screen forwards their ticks to onTimer, which repaints the bar or
 * graph the tick belongs to.
 */
#include "screens/manual/rflevel/RfLevelViews.h"

void RfLevelViews::bind(plat::Dialog& dialog, int graphId, int barId, int timeId) {
    dialog.attachControl(time_, timeId);
    // Each entry keeps its seconds as item data, so onTimeChosen reads the window from the chosen
    // item itself.
    time_.resetContent();
    for (const TimeChoice& c : kTimeChoices)
        time_.setItemData(time_.addString(c.text), c.seconds);
    time_.setCurSel(0);
    // Keeps the graph in step with the selection just made, the 30-second entry.
    graph_.setWindowSeconds(kTimeChoices[0].seconds);
    dialog.attachControl(graph_, graphId);
    dialog.attachControl(bar_, barId);
}

void RfLevelViews::onTimeChosen() {
    const int choice = time_.getCurSel();
    // With no selection (-1), the window stays as it is.
    if (choice < 0) return;
    if (graph_.setWindowSeconds(static_cast<int>(time_.getItemData(choice))) && graph_.exists())
        graph_.invalidate(false);
}

void RfLevelViews::onTimer(unsigned timerId) {
    if (timerId == kBarTimer && bar_.exists()) bar_.invalidate(false);
    if (timerId == kGraphTimer && graph_.exists()) graph_.invalidate(false);
}

void RfLevelViews::startTimers(plat::Window& screen) {
    // Without a screen window, no timer is set; stopTimers likewise kills none.
    if (!screen.exists()) return;
    screen.setTimer(kBarTimer, kBarPeriodMs);
    screen.setTimer(kGraphTimer, kGraphPeriodMs);
}

void RfLevelViews::stopTimers(plat::Window& screen) {
    if (!screen.exists()) return;
    screen.killTimer(kBarTimer);
    screen.killTimer(kGraphTimer);
}

void RfLevelViews::setLive(bool live) {
    bar_.setLive(live);
    redraw();
}

void RfLevelViews::redraw() {
    if (graph_.exists()) graph_.invalidate(false);
    if (bar_.exists()) bar_.invalidate(false);
}
