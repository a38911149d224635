#pragma once
// The shield and earth view of the DMM and audio screens: the wires against lead 12 (shield) and
// lead 11 (earth) in place of the pairs view, a wire choice per lead ("All Available Wires",
// "Selected Wire", "None"; All or Selected on one lead sets the other to None), and the notice that
// covers the whole screen on hardware without the reference leads. The screen says which of its
// controls belong to which view; the lead strips go with the shield and earth view, the pairs strip
// with the pairs view. UI thread only.

#include "ui/GreenButton.h"

#include <cstdint>
#include <span>

namespace plat {
class ComboBox;
class Window;
} // namespace plat
class BoardRequestQueue;
class TestScreenBase;

class ShieldEarthView {
public:
    static constexpr const char* kNoticeText = "\r\n\r\n\r\nShield and Ground Testing\r\nDemo "
                                               "Software\r\n\r\n\r\nThis Software is for Demo purposes "
                                               "only.\r\nFull Functionality requires Hardware "
                                               "modification\r\nfor accurate and reliable operation.\r\n";
    static constexpr int kNone = 2; // the choice "None"

    struct Controls {
        std::span<const int> pairsView;   // shown in the pairs view only
        std::span<const int> shieldEarth; // shown in the shield and earth view while no notice covers it
        int notice = 0;
        int noticeOk = 0;
        plat::Window* pairsExtra = nullptr; // a control of the pairs view outside the template, or none
    };

    // requests: the screen's, which send the line bias off when the pair mode changes.
    ShieldEarthView(TestScreenBase& screen, BoardRequestQueue& requests, plat::ComboBox& shieldChoice,
                    plat::ComboBox& earthChoice, const Controls& controls);

    // From onInitDialog, with the choices attached: the notice over the client area (hidden), its
    // button 200 x 40 at 250 pixels in from the right and 100 up (hidden), the choices' items with the
    // shield on "All Available Wires" and the earth on "None".
    void setUp();

    bool shown() const { return shown_; }
    // Pair mode 0 and the pairs view.
    void showPairs();
    // The choices into the settings (a shield choice other than None sets the earth to None), the
    // pair mode of the choices (1 shield, 2 earth; `neitherMode` when both are None) and the view.
    void showShieldEarth(std::uint8_t neitherMode);
    // The other view and the pair it selects (the screen selects it): back in the pairs view the pair
    // chosen there, or the one saved on the way out when that is not two modular wires; into the
    // shield and earth view (the notice first on hardware without the reference leads) the pair is
    // saved and the chosen modular wire (else wire 1) goes against the lead of the pair mode.
    struct Pair {
        std::uint8_t primary = 0;
        std::uint8_t secondary = 0;
    };
    Pair toggle(std::uint8_t neitherMode);
    // The pair a run of the pairs view starts on, selected: the chosen one when it is two modular
    // wires or two of the banana leads (9-10, 9-11, 10-11), else the one saved on the way out.
    void pairForPairsRun(std::uint8_t& primary, std::uint8_t& secondary);
    bool noticeShown() const;
    void showNotice(bool show);
    // The operator chose on one lead's list: the settings, the other lead, the pair mode and the pair.
    void onWireChoice(bool shield);
    void enableChoices(bool enable);
    GreenButton& noticeOk() { return noticeOk_; }

private:
    void showControls();

    TestScreenBase& screen_;
    BoardRequestQueue& requests_;
    plat::ComboBox& shieldChoice_;
    plat::ComboBox& earthChoice_;
    Controls controls_;
    GreenButton noticeOk_;
    bool shown_ = false;
};
