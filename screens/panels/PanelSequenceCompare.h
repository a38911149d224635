#pragma once
// The sequence compare panel (233): which results the sequence screens show (A live, B, or their
// difference, and which difference), whether B is the live or the reference sequence, the stage whose
// data B holds, and the buttons carried out by the current screen (WM_APP+16 codes 5, 9 and 8). A
// manual test screen moves the operator to the manual compare panel.

#include "screens/panels/CompareViewPanel.h"
#include "ui/PanelButton.h"

#include "platform/gui/ComboBox.h"

#include <cstdint>

class PanelSequenceCompare : public CompareViewPanel {
public:
    explicit PanelSequenceCompare(plat::Window* parent);
    ~PanelSequenceCompare() override;

    int getDialogId() const override { return 233; }
    bool onInitDialog() override;
    void onCommand(int id, int code) override;
    void reset() override;
    void show() override;
    void update(std::int32_t eventId) override;

    plat::ComboBox& stageCombo() { return stage_; }

private:
    void enable();
    void fillStages();
    // The classify screen has no difference view.
    static void leaveDifferenceForClassify();

    PanelButton liveToRef_, recall_, clearRef_;
    plat::ComboBox stage_;
};
