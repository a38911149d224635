#pragma once
// What both NLJD screens share round their bars and pair list: the label fonts, the list's columns and
// headings for the display style (one column under "Levels" in "Overlay", 2nd and 3rd otherwise), the
// observers the bars and the screen watch while it is shown, the read-outs following the power and
// the readings, and the transmitter's set-up outside a run. UI thread only.

#include "core/model/BoardLines.h"
#include "platform/base/Event.h"
#include "platform/gui/Dialog.h"
#include "screens/manual/nljd/NljdBars.h"
#include "screens/manual/nljd/NljdPairList.h"

#include <cstdint>
#include <functional>

class TestScreenBase;

class NljdView {
public:
    static constexpr std::uint8_t kNljdInputPath = 0x08;
    static constexpr std::uint32_t kBoardTries = 5;
    // The caution the screens always show, and under it, while the power is 0 (a run then sends
    // nothing), how to raise it.
    static constexpr const char* kHint = "Testing recommended only on isolated line (open circuit).";
    static constexpr const char* kNoPowerHint = "Power is 0: touch the Power bar or turn the knob.";
    static constexpr plat::ColorRef kHintColour = 0x000080;

    NljdView(TestScreenBase& screen, std::uint8_t initialPower, std::uint8_t displayStyle);

    // onInitDialog: the read-out, caption and hint fonts, the caution, the power back to its first
    // value, the bars and the list bound; the power bar changes the power when `changeable` allows it.
    void bind(std::function<bool()> changeable);
    // The display style applied and the power (with its hint) and readings shown.
    void show(std::uint8_t displayStyle);
    // The hint lines' colour: dark red, on the screen's own background.
    static void hintColours(const plat::Control& control, plat::CtlColors& colors);
    void attachObservers();
    void detachObservers();
    // The power and reading events and a change of the display style; false for any other event.
    bool update(std::int32_t eventId);

    void applyDisplay(std::uint8_t style);
    std::uint8_t display() const { return display_; }
    void redrawList();

    // Both NLJD screens' board work: coming up, the NLJD's input path with the speaker on the line, the
    // bias off and the transmitter idle on the selected pair; leaving, the bias and the transmitter off.
    static int setUpBoard(BoardLines::Line board, plat::Event* cancel);
    static int putBackBoard(BoardLines::Line board, plat::Event* cancel);

    NljdBars bars;
    NljdPairList pairList;

private:
    // The analog input path of the NLJD with the speaker on the line and the bias off.
    static int selectInput(plat::Event* cancel);
    // The transmitter's step (idle on coming up, off on leaving) on the selected pair.
    static int writeTransmitter(std::uint8_t step, plat::Event* cancel);
    void showPower();

    TestScreenBase& screen_;
    std::uint8_t initialPower_;
    std::uint8_t display_;
};
