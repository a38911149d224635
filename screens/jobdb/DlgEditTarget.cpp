/*
 * Edits a target's name and wire set on top of DlgNodeName's name check. Two radios pick a
 * wire-mask or a wire-list target, and eight toggles show the mask bits. The result is read back
 * through wireList() and mask() after IDOK.
 */
#include "screens/jobdb/DlgEditTarget.h"

#include "platform/gui/GuiMessages.h"
#include "resources/dialogs/jobdb/JobDbTemplates.h"
#include "ui/AppFonts.h"

DlgEditTarget::DlgEditTarget(plat::Window* parent, std::string current, bool wireList, std::uint8_t mask,
                             std::function<bool(const std::string&)> taken)
    : DlgNodeName(JobDbTemplates::kEditTarget, parent, std::move(current), std::move(taken),
                  "Target already exists with this name."),
      wireList_(wireList), mask_(mask) {}

bool DlgEditTarget::onInitDialog() {
    DlgNodeName::onInitDialog();
    setControlFont(1380, AppFonts::tahoma10(), true);
    setControlFont(1127, AppFonts::tahoma10(), true);
    attachControl(modular_, JobDbTemplates::kTargetModularId);
    attachControl(custom_, JobDbTemplates::kTargetCustomId);
    (wireList_ ? modular_ : custom_).setEnabled(false);
    custom_.setCheck(wireList_);
    modular_.setCheck(!wireList_);
    for (int n = 0; n < 8; ++n) {
        attachControl(wires_[n], JobDbTemplates::kFirstWireToggleId + n);
        wires_[n].setNumber(n + 1);
        // Bit n lights wire n + 1; for example, mask 0x05 lights wires 1 and 3. A wire-list target
        // shows every toggle off.
        wires_[n].setOn(!wireList_ && (mask_ >> n) & 1);
    }
    attachControl(legendOn_, JobDbTemplates::kLegendOnId);
    attachControl(legendOff_, JobDbTemplates::kLegendOffId);
    // The legends only show what on and off look like, so they ignore clicks.
    legendOn_.setIgnoreClicks(true);
    legendOff_.setIgnoreClicks(true);
    legendOn_.setOn(true);
    enableToggles(!wireList_);
    return false;
}

void DlgEditTarget::enableToggles(bool enabled) {
    for (WireToggleButton& w : wires_)
        w.setEnabled(enabled);
    legendOn_.setEnabled(enabled);
    legendOff_.setEnabled(enabled);
}

void DlgEditTarget::onOK() {
    if (!acceptName()) return;
    wireList_ = custom_.getCheck();
    mask_ = 0;
    // The name is checked first, and a rejected name leaves the dialog open. With wires 2 and 8
    // on, the mask is 2 + 128 = 130.
    if (wireList_) mask_ = 255;
    else
        for (int n = 0; n < 8; ++n)
            if (wires_[n].isOn()) mask_ |= static_cast<std::uint8_t>(1u << n);
    endDialog(plat::IDOK);
}

void DlgEditTarget::onCommand(int id, int code) {
    // A radio click only changes whether the toggles are enabled; the kind itself is read from
    // custom_ on OK.
    if (code == plat::BN_CLICKED && id == JobDbTemplates::kTargetCustomId) enableToggles(false);
    else if (code == plat::BN_CLICKED && id == JobDbTemplates::kTargetModularId) enableToggles(true);
    else DlgNodeName::onCommand(id, code);
}
