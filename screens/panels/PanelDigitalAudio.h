#pragma once
// The Digital Audio panel (204): the installed phone system, the PBX board's channel mode, codec law
// and two decode channels, and the digital decode path. Every control writes straight to its board
// model and the panel redraws from the models' notifications (the writes go from the panel's request
// queue: a silent board never holds the screen); a write the board does not confirm
// leaves the controls showing the models, and the phone system's own settings follow only what the
// board took.

#include "ui/BoardRequestQueue.h"
#include "ui/NewestRequest.h"
#include "ui/ObservingPanel.h"
#include "ui/PanelButton.h"

#include "platform/gui/CheckBox.h"
#include "platform/gui/ComboBox.h"
#include "platform/gui/RadioButton.h"

#include <cstdint>
#include <optional>
#include <string>

class PanelDigitalAudio : public ObservingPanel {
public:
    static constexpr std::uint32_t kTries = 5;
    static constexpr const char* kNoSystem = "< empty >";

    explicit PanelDigitalAudio(plat::Window* parent);
    ~PanelDigitalAudio() override;

    int getDialogId() const override { return 204; }
    bool onInitDialog() override;
    void reset() override;
    void update(std::int32_t eventId) override;
    void onCommand(int id, int code) override;

    std::string systemName() const;
    plat::RadioButton& primaryRadio() { return primary_; }
    plat::RadioButton& secondaryRadio() { return secondary_; }
    plat::RadioButton& mixedRadio() { return mixed_; }
    plat::RadioButton& aLawRadio() { return aLaw_; }
    plat::RadioButton& muLawRadio() { return muLaw_; }
    plat::ComboBox& firstChannel() { return first_; }
    plat::ComboBox& secondChannel() { return second_; }
    plat::CheckBox& decodeCheck() { return decode_; }
    PanelButton& installButton() { return install_; }
    PanelButton& resetButton() { return reset_; }
    // Whether a write is still on its way to a board (tests).
    bool sending() const { return requests_.busy(); }

private:
    void showEnables();
    void showAudioByte();
    void showChannels();
    // A refusal puts the controls back; a write taken is kept by the system when asked to.
    void writeAudioByte(std::uint8_t next, std::optional<bool> keepMuLaw);
    void writeChannels(std::uint8_t c1, std::uint8_t c2, bool keep);
    // The radios and combos as they stand now sent to the board; the system's settings follow.
    void applySettings();
    void resetToDefaults();
    void install();
    void onDecode();
    static void selectChannel(plat::ComboBox& combo, std::uint8_t channel);

    PanelButton install_;
    PanelButton audio_;
    PanelButton reset_;
    plat::RadioButton primary_;
    plat::RadioButton secondary_;
    plat::RadioButton mixed_;
    plat::CheckBox decode_;
    plat::RadioButton aLaw_;
    plat::RadioButton muLaw_;
    plat::ComboBox first_;
    plat::ComboBox second_;
    NewestRequest audioByteRequests_, channelRequests_, decodeRequests_;
    BoardRequestQueue requests_; // last: gone, with its answers, before what they use
};
