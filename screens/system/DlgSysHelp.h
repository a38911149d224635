#pragma once
// Help: the hardware generation as title and, half a second after opening, the help page of the active
// test kind in a browser view over the client area. The knob scrolls the page a line a step.

#include "resources/dialogs/system/SystemTemplates.h"
#include "screens/system/HelpTopic.h"
#include "ui/DlgPopup.h"
#include "ui/GreenButton.h"

#include "platform/gui/HtmlView.h"
#include "platform/gui/StaticControl.h"

#include <cstdint>
#include <functional>
#include <string>

class DlgSysHelp : public DlgPopup {
public:
    static constexpr int kTemplateId = SystemTemplates::kHelp;
    static constexpr int kBrowserId = SystemTemplates::kHelpBrowserId;
    static constexpr unsigned kPageTimer = 1;
    static constexpr unsigned kPageDelayMs = 500;
    static constexpr int kInset = 2;
    static constexpr int kTopInset = 50;

    // `pairMode` gives the wire-pair mode when the page is picked (the program's: the analog board's).
    DlgSysHelp(std::string title, std::function<std::uint8_t()> pairMode, plat::Window* parent);
    ~DlgSysHelp() override;

    bool onInitDialog() override;
    bool onKnob(int steps) override;
    plat::LResult windowProc(std::uint32_t message, plat::WParam w, plat::LParam l) override;
    void onLButtonDown(plat::Point p) override;

    // The page picked for the active test kind from the help files on the device.
    HelpPage pickPage() const;
    const plat::HtmlView& browser() const { return browser_; }
    // Shows the page now (the timer's work); false when there is none or it cannot be shown.
    bool showPage();

private:
    std::string title_;
    std::function<std::uint8_t()> pairMode_;
    GreenButton close_;
    plat::StaticControl titleText_;
    plat::HtmlView browser_;
    bool pageShown_ = false;
};
