#pragma once
// The manual audio screen (dialog 174, "Manual_Audio"): listens to a pair, the balanced pairs or all
// pairs (or to wires against the shield or earth lead) on the analog path or through the installed
// phone system's digital decode, keeps each target's peak level over the dwell, shows the live waveform
// and level and, optionally, the pair's DC voltage; the live levels beside a reference, and runs saved
// to and recalled from the open job.

#include "passes/audio/AudioPass.h"
#include "passes/audio/AudioResultsModel.h"
#include "platform/gui/CheckBox.h"
#include "resources/dialogs/manual/AudioTemplates.h"
#include "screens/manual/audio/AudioListenControls.h"
#include "screens/manual/audio/AudioRunLink.h"
#include "screens/manual/base/DlgManual.h"
#include "screens/manual/dmm/DmmReadingDisplay.h"
#include "screens/manual/dmm/DmmResultList.h"
#include "screens/manual/shared/ShieldEarthView.h"

#include <atomic>
#include <cstdint>
#include <string>

class DlgManualAudio : public DlgManual, public ThreadProxy {
public:
    using T = AudioTemplates;
    static constexpr int kDialogId = T::kManualAudio;
    static constexpr std::uint8_t kTestKind = 8;
    static constexpr std::uint8_t kChart = 2;
    static constexpr std::int32_t kDmmEvent = 7;
    static constexpr std::uint8_t kDcRange = 3; // DC volts on range 3 (function byte 131)
    static constexpr std::uint8_t kInputPathMask = 0xC7;
    static constexpr int kAudioPanel = 165, kDigitalAudioPanel = 204;
    static constexpr plat::ColorRef kDarkRed = 0x000080, kBrightRed = 0x0000FF;

    explicit DlgManualAudio(plat::Window* parent);
    ~DlgManualAudio() override;

    int getDialogId() const override { return kDialogId; }
    std::string getName() const override { return "Manual_Audio"; }

    bool onInitDialog() override;
    void reset() override;
    void start() override;
    void stop() override;
    bool screenChangeAllowed() override;
    void attachHooks() override;
    void detachHooks() override;
    void update(std::int32_t eventId) override;
    void onCommand(int id, int code) override;
    plat::LResult windowProc(std::uint32_t message, plat::WParam w, plat::LParam l) override;

    void proxyThreadProc(std::uintptr_t run) override;

    // For the run (any thread).
    bool readsDc() const { return readsDc_.load(); }
    void postFinished(std::uintptr_t run) { postRunFinished(run); }

    // The listening paths (the radios).
    void selectAnalog();
    void selectDigital();
    void selectPath(bool digital);

    // For the tests and the screen capture.
    bool shieldEarthView() const { return view_.shown(); }
    bool noticeShown() const { return view_.noticeShown(); }
    std::string sourceLine() const { return itemText(T::kSourceId); }
    std::string digitalRadioText() const { return itemText(T::kDigitalId); }
    const AudioResultsModel& resultsModel() const { return model_; }
    AudioWaveformView& waveform() { return listen_.waveform; }
    AudioLevelBar& levelBar() { return listen_.level; }
    const DmmReadingDisplay& dcDisplay() const { return dc_; }
    DmmResultList& pairList() { return pairList_; }
    DmmResultList& shieldList() { return shieldList_; }
    plat::ComboBox& shieldChoiceCombo() { return firstCombo_; }
    // The text of a cell (empty in the chart style or without data) and its bars for an inner width.
    struct CellLook {
        bool drawn = false;
        std::string text;
        AudioCellMath::Bars bars;
    };
    CellLook cellLook(AudioPass::List list, int row, int innerWidth) const;

protected:
    int setUpBoard(BoardLines::Line board, plat::Event* cancel) override;
    int putBackBoard(BoardLines::Line board, plat::Event* cancel) override;

private:
    void afterJobDialog() override;
    void toggleView();
    // A tap on a row of the shield (earth) list: that wire against lead 12 (11), with the reference-lead
    // hardware, the list's choice "Selected Wire", and no test running in another pair mode.
    void onWireRowTapped(bool shield, int row);
    void onReadDc();
    void refreshResults();
    void redrawDc();
    void boardsAnsweringChanged(bool /*answering*/) override { redrawDc(); }
    bool usesPbxBoard() const override { return true; } // the digital decoder
    void drawCell(AudioPass::List list, plat::DrawContext& dc, const plat::Rect& cell, int row);

    DmmResultList pairList_{28, 1, true};
    DmmResultList shieldList_{8, 1, false};
    DmmResultList earthList_{8, 1, false};
    AudioListenControls listen_{*this, [this](bool digital) { digital ? selectDigital() : selectAnalog(); }};
    DmmReadingDisplay dc_;
    plat::CheckBox readDc_;
    ShieldEarthView view_;

    AudioResultsModel model_;
    std::atomic<bool> readsDc_{true};
    std::uint8_t lastDisplay_ = kChart;
    bool dmmAttached_ = false;

    AudioRunLink link_{*this};
    AudioPass pass_;
};
