#pragma once
// What the manual and the sequence compare panels share: the view radios (A, B or their difference)
// and the difference radios over the panel's own pair of settings, the buttons carried out by the
// current screen (WM_APP+16), and the observables both follow (the active test kind, the running
// test, the job database and the two settings).

#include "ui/ObservingPanel.h"

#include "core/model/ObservableValues.h"

#include <cstdint>

class CompareViewPanel : public ObservingPanel {
public:
    // The pair of settings a compare panel shows and the event ids their changes arrive with.
    struct ViewSettings {
        ObservableByte& mode;
        std::int32_t modeEvent;
        ObservableByte& difference;
        std::int32_t differenceEvent;
    };

    CompareViewPanel(int templateId, plat::Window* parent, ViewSettings settings);

    // Clicks on the view and difference radios and on the screen's buttons; the rest goes to the panel.
    void onCommand(int id, int code) override;

protected:
    // Checks the view radio, and the difference radio, that the settings hold.
    void checkView();
    void checkDifference();
    void enableDifferences(bool on);

private:
    ViewSettings settings_;
};
