#pragma once
// The Sequence page (227): the job, location, target and sequence name, a button per stage and, under
// the selected stage, its test buttons, each coloured by whether its results are unsaved or empty; a
// test button runs that test of that stage through the main menu. Open, Save, Save as ... and Clear
// post the sequence commands. Every observation runs on the UI-thread lists between the hooks.

#include "screens/panels/StageButton.h"
#include "screens/panels/StageButtonBar.h"
#include "screens/panels/StatusIndicator.h"
#include "ui/Panel.h"
#include "ui/PanelButton.h"

#include "core/model/Observer.h"

#include <array>
#include <cstdint>
#include <memory>

class PanelSequence : public Panel, public Observer {
public:
    static constexpr int kStageCount = 5;
    static constexpr int kFirstChildId = 2000; // the four indicators, then stage button and bar in turn
    static constexpr int kStagesTop = 76;
    static constexpr int kRowHeight = 18;
    static constexpr int kStageGap = 2;
    // The commands the four buttons post.
    static constexpr int kOpenCommand = 32779;
    static constexpr int kSaveCommand = 32789;
    static constexpr int kSaveAsCommand = 32780;
    static constexpr int kClearCommand = 32815;

    explicit PanelSequence(plat::Window* parent);
    ~PanelSequence() override;

    int getDialogId() const override { return 227; }
    bool onInitDialog() override;
    plat::LResult windowProc(std::uint32_t message, plat::WParam w, plat::LParam l) override;
    void onCommand(int id, int code) override;
    void reset() override;
    void attachHooks() override;
    void detachHooks() override;
    void update(std::int32_t eventId) override;

    int shownStage() const { return shownStage_; }
    StageButton& stageButton(int stage) { return *stages_[static_cast<std::size_t>(stage)]; }
    StageButtonBar& bar(int stage) { return *bars_[static_cast<std::size_t>(stage)]; }
    StatusIndicator& indicator(int index) { return *indicators_[static_cast<std::size_t>(index)]; }
    PanelButton& openButton() { return open_; }
    PanelButton& saveButton() { return save_; }
    PanelButton& saveAsButton() { return saveAs_; }
    PanelButton& clearButton() { return clear_; }

private:
    void layoutIndicators();
    void layoutStages();
    void updateButtons();
    void selectStage();
    void onStageTapped(int childId);

    std::array<std::unique_ptr<StatusIndicator>, 4> indicators_;
    std::array<std::unique_ptr<StageButton>, kStageCount> stages_;
    std::array<std::unique_ptr<StageButtonBar>, kStageCount> bars_;
    int shownStage_ = 0;
    PanelButton open_, save_, saveAs_, clear_;
    bool attached_ = false;
};
