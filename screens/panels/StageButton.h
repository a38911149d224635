#pragma once
// One stage's button on the Sequence page: the stage's name on the colour of its results (unsaved,
// empty, else saved). A tap tells the page (WM_APP+1 with the button's id and window), which selects
// the stage.

#include "screens/panels/StatusIndicator.h"

#include "platform/base/Messages.h"

class StageButton : public StatusIndicator {
public:
    static constexpr std::uint32_t kTapped = plat::WM_APP + 1;
    static constexpr plat::ColorRef kUnsavedColour = 0x000060;
    static constexpr plat::ColorRef kEmptyColour = 0x303030;
    static constexpr plat::ColorRef kSavedColour = 0x600020;

    explicit StageButton(int stage) : stage_(stage) {}

    int stageNumber() const { return stage_; }
    bool isUnsaved() const;
    bool isEmpty() const;

    void attachSources() override;
    void detachSources() override;
    void draw(plat::DrawContext& dc, const plat::Rect& rc) override;

    // The button's colour for the flags: unsaved first, then empty.
    static plat::ColorRef colour(bool unsaved, bool empty);

protected:
    bool hasTap() const override { return true; }
    void tap() override;

private:
    const int stage_;
};
