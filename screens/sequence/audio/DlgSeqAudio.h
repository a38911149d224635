#pragma once
// The sequence audio screen (dialog 155, "Seq_Audio"): listens to every available pair of the current
// stage on the analog path or through the installed phone system's digital decode and records the peak
// level heard on each pair in the stage's audio block (analog and digital side by side); the operator
// marks the pairs on which audio was detected. The live waveform and level are shown while it listens.

#include "passes/audio/SeqAudioModel.h"
#include "passes/audio/SeqAudioPass.h"
#include "resources/dialogs/sequence/SeqAudioTemplates.h"
#include "screens/manual/audio/AudioListenControls.h"
#include "screens/sequence/audio/SeqAudioList.h"
#include "screens/sequence/base/DlgSeqBase.h"

#include <atomic>
#include <cstdint>
#include <string>

class DlgSeqAudio : public DlgSeqBase, public ThreadProxy, private SeqAudioPass::Screen {
public:
    using T = SeqAudioTemplates;
    static constexpr int kDialogId = T::kSeqAudio;
    static constexpr std::uint8_t kTestKind = 19;
    static constexpr std::uint8_t kInputPathBits = 0x38;
    static constexpr plat::ColorRef kAnalogBar = 0x0000FF, kDigitalBar = 0x008000;

    explicit DlgSeqAudio(plat::Window* parent);
    ~DlgSeqAudio() override;

    int getDialogId() const override { return kDialogId; }
    std::string getName() const override { return "Seq_Audio"; }

    bool onInitDialog() override;
    void reset() override;
    int start() override;
    void stop() override;
    void attachHooks() override;
    void detachHooks() override;
    void update(std::int32_t eventId) override;
    void onCommand(int id, int code) override;
    plat::LResult windowProc(std::uint32_t message, plat::WParam w, plat::LParam l) override;

    // The half of the current stage's audio block the next pass writes back to none; marks stay.
    void clearStageResults();
    // A touch on a row's Detect cell: its mark toggled in the current stage.
    void toggleDetect(int row);
    void selectAnalog();
    void selectDigital();
    void selectPath(bool digital);

    void proxyThreadProc(std::uintptr_t run) override;

    // For the tests and the screen capture.
    std::string sourceLine() const { return itemText(T::kSourceId); }
    std::string digitalRadioText() const { return itemText(T::kDigitalId); }
    SeqAudioModel::Row shownRow(int row) const;
    // A cell's text as drawn ("Yes" for a detect mark), empty for a bar or no level.
    std::string cellText(int row, int column) const;
    SeqAudioList& list() { return list_; }
    AudioWaveformView& waveform() { return listen_.waveform; }
    AudioLevelBar& levelBar() { return listen_.level; }

protected:
    int setUpBoard(BoardLines::Line board, plat::Event* cancel) override;
    int putBackBoard(BoardLines::Line board, plat::Event* cancel) override;
    // The run sets the SMC's source for every pair it listens to.
    unsigned bodyBoards() const override { return BoardLines::kAnalog | BoardLines::kSmc; }

private:
    void showSequenceResults() override { refreshResults(); }
    bool usesPbxBoard() const override { return true; } // the digital decoder
    // SeqAudioPass::Screen, on the worker thread.
    int stage() const override { return runStage_.load(); }
    bool digitalPass() const override { return digitalPass_.load(); }
    void pairStored(int row) override;
    void finished() override;

    void refreshResults();
    void attachBlocks(bool attach);
    void drawCell(plat::DrawContext& dc, const plat::Rect& cell, int row, int column);

    SeqAudioModel model_;
    SeqAudioList list_;
    AudioListenControls listen_{*this, [this](bool digital) { digital ? selectDigital() : selectAnalog(); }};
    std::uint8_t lastDisplay_ = 2;
    std::atomic<int> runStage_{0};
    std::atomic<bool> digitalPass_{false};
    SeqAudioPass pass_;
};
