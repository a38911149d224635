#pragma once
// The manual compare panel (232): which results the manual screens show (A live, B reference, or their
// difference, and which difference), and the buttons that move results between live and reference,
// carried out by the current screen (WM_APP+16 codes 5, 6, 7, 9, 8 and 0). A sequence test screen
// moves the operator to the sequence compare panel. Leaving the panel outside the live view asks first.

#include "screens/panels/CompareViewPanel.h"
#include "ui/PanelButton.h"

#include <cstdint>

class PanelCompare : public CompareViewPanel {
public:
    static constexpr const char* kLeaveQuestion = "Results in referenced (non-live) mode.  Continue?";

    explicit PanelCompare(plat::Window* parent);
    ~PanelCompare() override;

    int getDialogId() const override { return 232; }
    bool onInitDialog() override;
    void reset() override;
    void hide() override;
    void update(std::int32_t eventId) override;

    PanelButton& recallButton() { return recall_; }

private:
    void enable();
    void enableRecall(bool checkRunning);

    PanelButton liveToRef_, refToLive_, swap_, recall_, clearRef_, clearLive_;
};
