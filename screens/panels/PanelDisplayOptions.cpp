/*
 * Shows the display options for the active test kind and writes the operator's choices into the
 * shared settings: continuous mode, pairs mode, display mode, option lock and the device's wire
 * order. Combos carry each option's code in their item data; a choice is stored with set, and
 * update reselects the combo through selectByData when the value notifies. The pairs and display
 * lists are rebuilt from DisplayOptionItems whenever the test kind changes. While the option lock
 * is set, kind changes and mode notifications leave the continuous box and the pairs combo alone.
 */
#include "screens/panels/PanelDisplayOptions.h"

#include "resources/dialogs/panels/PanelTemplates.h"
#include "screens/panels/DisplayOptionItems.h"
#include "ui/AppFonts.h"
#include "ui/ShellSettings.h"
#include "ui/ShellValues.h"

#include "core/model/ActiveTestKind.h"
#include "core/model/EventIds.h"
#include "core/startup/Device.h"

#include "platform/base/Messages.h"
#include "platform/base/UiBridge.h"
#include "platform/gui/GuiMessages.h"

using T = PanelTemplates;

PanelDisplayOptions::PanelDisplayOptions(plat::Window* parent) : ObservingPanel(T::kDisplayOptions, parent) {
    PanelTemplates::registerAll();
    ShellSettings& s = ShellSettings::instance();
    watch(ActiveTestKind, EventId::ActiveTestKind);
    watch(s.continuousMode, EventId::ContinuousMode);
    watch(s.pairsMode, EventId::PairsMode);
    watch(displayModeValue(), EventId::DisplayMode);
    watch(s.optionLock, EventId::OptionLock);
    watch(s.testRunning, EventId::TestRunning);
    watch(Device::instance().wireMap, EventId::WireMap);
}

PanelDisplayOptions::~PanelDisplayOptions() {
    detachHooks();
}

bool PanelDisplayOptions::onInitDialog() {
    Panel::onInitDialog();
    attachControl(continuous_, T::kContinuousId);
    attachControl(lock_, T::kOptionLockId);
    attachControl(pairs_, T::kPairsId);
    attachControl(display_, T::kDisplayId);
    attachControl(order_, T::kWireOrderId);
    attachOwnerDrawButton(clear_, T::kClearId);
    attachOwnerDrawButton(showAll_, T::kShowAllId);
    attachOwnerDrawButton(hideAll_, T::kHideAllId);
    attachOwnerDrawButton(compare_, T::kCompareId);
    for (int id : {T::kPairsCaptionId, T::kDisplayCaptionId, T::kWireOrderCaptionId})
        setControlFont(id, AppFonts::tahoma10Bold(), false);
    // The wire order list does not depend on the test kind, so it is filled once here.
    order_.resetContent();
    for (const DisplayOptionItems::Order& o : DisplayOptionItems::kOrders) {
        const int at = order_.addString(o.text);
        order_.setItemData(at, static_cast<std::intptr_t>(o.order));
    }
    lock_.setCheck(ShellSettings::instance().optionLock.get() != 0);
    return true;
}

void PanelDisplayOptions::reset() {
    Panel::reset();
    // The test kind event rebuilds the pairs and display combos, the continuous box and Clear, so
    // these two events cover the panel.
    update(EventId::WireMap);
    update(EventId::ActiveTestKind);
}

void PanelDisplayOptions::selectByData(plat::ComboBox& combo, std::intptr_t data) {
    for (int i = 0; i < combo.getCount(); ++i) {
        if (combo.getItemData(i) == data) {
            combo.setCurSel(i);
            return;
        }
    }
    // With no item carrying the value, the combo is left blank rather than showing another choice.
    combo.setCurSel(-1);
}

// The pair options apply only while the connection pairs the eight wires among themselves.
bool PanelDisplayOptions::connectionAmongWires() {
    std::uint8_t mode = 0, count = 0;
    Device::instance().wirePairs.getPairMode(mode, count);
    // The pair count is read but only the mode decides.
    return mode == 0;
}

bool PanelDisplayOptions::locked() const {
    return ShellSettings::instance().optionLock.get() != 0;
}

void PanelDisplayOptions::updateClear() {
    if (!clear_.exists()) return;
    const bool running = ShellSettings::instance().testRunning.get() != 0;
    // Clear is disabled only while a test runs and the kind blocks it; with no test running it is
    // always enabled.
    clear_.setEnabled(!(running && DisplayOptionItems::clearBlockedWhileRunning(ActiveTestKind.get())));
}

void PanelDisplayOptions::onKindChanged() {
    ShellSettings& s = ShellSettings::instance();
    const int kind = ActiveTestKind.get();
    // The display combo is always rebuilt. The pairs combo and continuous box change only while
    // unlocked, so a lock keeps the options of the earlier kind on screen.
    display_.resetContent();
    if (!locked()) {
        pairs_.resetContent();
        const bool offered = DisplayOptionItems::offersContinuous(kind);
        continuous_.setEnabled(offered);
        // When not offered, the box is disabled but keeps its last check.
        if (offered) continuous_.setCheck(s.continuousMode.get() != 0);
        for (const DisplayOptionItems::Item& item : DisplayOptionItems::pairs(kind)) {
            const int at = pairs_.addString(item.text);
            pairs_.setItemData(at, item.code);
        }
        selectByData(pairs_, s.pairsMode.get());
        // The pairs combo is enabled only with items and while the connection pairs the wires
        // among themselves.
        pairs_.setEnabled(pairs_.getCount() > 0 && connectionAmongWires());
    }
    for (const DisplayOptionItems::Item& item : DisplayOptionItems::display(kind)) {
        const int at = display_.addString(item.text);
        display_.setItemData(at, item.code);
    }
    selectByData(display_, displayModeValue().get());
    display_.setEnabled(display_.getCount() > 0);
    showAll_.setEnabled(DisplayOptionItems::offersShowHide(kind));
    hideAll_.setEnabled(DisplayOptionItems::offersShowHide(kind));
    updateClear();
}

void PanelDisplayOptions::update(std::int32_t eventId) {
    if (!exists()) return;
    ShellSettings& s = ShellSettings::instance();
    const bool running = s.testRunning.get() != 0;
    switch (eventId) {
    case EventId::ActiveTestKind:
        onKindChanged();
        break;
    case EventId::TestRunning:
        updateClear();
        order_.setEnabled(!running);
        break;
    case EventId::WireMap:
        selectByData(order_, static_cast<std::intptr_t>(Device::instance().wireMap.getOrder()));
        order_.setEnabled(!running);
        break;
    case EventId::ContinuousMode:
        if (locked()) break;
        continuous_.setCheck(s.continuousMode.get() != 0);
        continuous_.setEnabled(true);
        break;
    case EventId::PairsMode:
        if (locked()) break;
        // Pairs mode 2 turns continuous mode on and any other code turns it off. So choosing code
        // 2 also ticks the continuous box once the ContinuousMode notification comes.
        s.continuousMode.set(s.pairsMode.get() == 2 ? 1 : 0, 1);
        continuous_.setEnabled(true);
        selectByData(pairs_, s.pairsMode.get());
        pairs_.setEnabled(connectionAmongWires());
        break;
    case EventId::DisplayMode:
        selectByData(display_, displayModeValue().get());
        break;
    case EventId::OptionLock:
        // This only unticks the box; a lock set elsewhere does not tick it here.
        if (!locked()) lock_.setCheck(false);
        break;
    default:
        break;
    }
}

void PanelDisplayOptions::onCommand(int id, int code) {
    ShellSettings& s = ShellSettings::instance();
    const plat::Hwnd main = plat::mainWindow();
    if (code == plat::BN_CLICKED) {
        switch (id) {
        case T::kContinuousId:
            s.continuousMode.set(continuous_.getCheck() ? 1 : 0, 1);
            return;
        case T::kOptionLockId: {
            const bool lock = lock_.getCheck();
            s.optionLock.set(lock ? 1 : 0, 1);
            // The lock's own click enables or disables the controls directly, since the OptionLock
            // notification only unticks the box.
            continuous_.setEnabled(!lock);
            pairs_.setEnabled(!lock && connectionAmongWires());
            return;
        }
        case T::kShowAllId:
            // Show all, Hide all and Clear go to the main window as screen commands 1, 2 and 0.
            plat::sendMessage(main, plat::WM_APP_SCREEN_CMD, 0, 1);
            return;
        case T::kHideAllId:
            plat::sendMessage(main, plat::WM_APP_SCREEN_CMD, 0, 2);
            return;
        case T::kClearId:
            plat::sendMessage(main, plat::WM_APP_SCREEN_CMD, 0, 0);
            return;
        case T::kCompareId: {
            const int kind = ActiveTestKind.get();
            // Kinds 12 to 19 open panel 233 for comparison, and every other kind opens 232.
            plat::postMessage(main, plat::WM_APP_SHOW, 0, kind >= 12 && kind <= 19 ? 233 : 232);
            return;
        }
        default:
            break;
        }
    }
    if (code == plat::CBN_SELCHANGE) {
        if (id == T::kPairsId && pairs_.getCurSel() >= 0) {
            // The item data holds the option code, stored as one byte.
            s.pairsMode.set(static_cast<std::uint8_t>(pairs_.getItemData(pairs_.getCurSel())), 1);
            setFocus();
            return;
        }
        if (id == T::kDisplayId && display_.getCurSel() >= 0) {
            displayModeValue().set(static_cast<std::uint8_t>(display_.getItemData(display_.getCurSel())), 1);
            setFocus();
            return;
        }
        // The combo reports the operator's final choice only, so one choice makes one change.
        if (id == T::kWireOrderId && order_.getCurSel() >= 0) {
            Device::instance().wireMap.setOrder(static_cast<std::uint32_t>(order_.getItemData(order_.getCurSel())), 1);
            return;
        }
    }
    Panel::onCommand(id, code);
}
