#pragma once
// The three level bars of the NLJD screens and what they share: the transmit power (an observable
// byte of the screen, event 72) with its bar, the live 2nd and 3rd harmonic bars over the NLJD
// readings with their marks, the read-outs "%d.%d %%" under them, and the knob and the +/- keys on
// the focused bar.

#include "resources/dialogs/manual/NljdTemplates.h"
#include "screens/manual/nljd/NljdLevelCtrl.h"

#include "core/model/ObservableValues.h"
#include "platform/gui/Dialog.h"

#include <cstdint>
#include <functional>

class NljdBars {
public:
    static constexpr std::int32_t kPowerEvent = 72;
    static constexpr std::int32_t kResultEvent = 12;
    static constexpr int kPlusKey = 25, kMinusKey = 27;

    explicit NljdBars(std::uint8_t initialPower);

    ObservableByte& power() { return power_; }
    NljdLevelCtrl& powerBar() { return powerBar_; }
    NljdLevelCtrl& secondBar() { return secondBar_; }
    NljdLevelCtrl& thirdBar() { return thirdBar_; }

    // Binds the bars; the power bar sets the power when `changeable` allows it.
    void bind(plat::Dialog& dialog, std::function<bool()> changeable);
    // The harmonic bars follow the NLJD readings (UI-thread observers); detach undoes it.
    void attach();
    void detach();
    // The read-outs of the power (1478) and of the 2nd and 3rd readings (1479, 1480).
    void showPower(plat::Dialog& dialog);
    void showReadings(plat::Dialog& dialog);
    // While the board does not answer the harmonic bars and read-outs are empty: its last readings are
    // no live ones. True again shows the readings as they come.
    void setLive(bool live, plat::Dialog& dialog);

    // The bar with the focus, or null.
    NljdLevelCtrl* focused();
    // Half the knob steps toward zero: negative steps / 2, positive (steps + 1) / 2.
    static int halfSteps(int steps);
    // Adds delta to what the bar holds: the power (limited to 0..255, with notification) or the mark.
    void adjust(NljdLevelCtrl& bar, int delta);

private:
    ObservableByte power_;
    NljdLevelCtrl powerBar_{0x00FF00, 0x004000};
    NljdLevelCtrl secondBar_{0x0000FF, 0x000040};
    NljdLevelCtrl thirdBar_{0x00FFFF, 0x004040};
    bool live_ = true; // UI thread
};
