#include "shell/FrontPanelInput.h"

#include "shell/MainScreen.h"
#include "shell/commands/CommandIds.h"
#include "shell/commands/MenuResource.h"
#include "ui/DlgPopup.h"
#include "ui/ShellSettings.h"
#include "ui/ShellValues.h"

#include "core/boards/smc/RotaryKnob.h"
#include "core/boards/smc/Volume.h"
#include "core/model/ActiveTestKind.h"

#include "platform/base/DebugOutput.h"
#include "platform/base/Messages.h"
#include "platform/base/Tick.h"
#include "platform/gui/GuiMessages.h"
#include "platform/gui/KeyInjector.h"
#include "platform/gui/PopupMenu.h"
#include "platform/gui/Surface.h"

#include <optional>

#include <QApplication>
#include <QWidget>

#include <deque>
#include <string>

namespace {

using plat::KeyInjector;

// Fills a layer menu from a sub-menu of the resource, each item enabled as the router says now.
void fill(plat::PopupMenu& menu, const MenuNode& node, const CommandRouter& router, const CommandState& state,
          std::deque<plat::PopupMenu>& subs) {
    for (const MenuNode& item : node.items) {
        if (item.isSeparator()) {
            menu.appendSeparator();
        } else if (item.isSubMenu()) {
            plat::PopupMenu& sub = subs.emplace_back();
            fill(sub, item, router, state, subs);
            menu.appendSubMenu(sub, item.text);
        } else {
            menu.appendItem(item.id, item.text, router.isEnabled(item.id, state));
        }
    }
}

// Every front-panel key the front panel drops is logged with the reason, so whoever pressed it can tell
// a key that went nowhere from one that acts late.
void dropped(int code, const char* why) {
    plat::logAlways("FrontPanelInput", "key %d dropped: %s", code, why);
}

// A tab key that acts: what it does, logged as it begins (a menu's tracking returns only once it closed).
void taken(int code, const char* what) {
    plat::logAlways("FrontPanelInput", "key %d taken: %s", code, what);
}

// A key of a front-panel key message: it was pressed when the message was queued, so a question that
// opened while it waited does not take it.
void press(int virtualKey) {
    KeyInjector::inject(virtualKey, plat::Surface::queuedInputStamp());
}

} // namespace

FrontPanelInput::FrontPanelInput(MainScreen& main, Volume* volume, RotaryKnob* knob)
    : main_(main), volume_(volume), knob_(knob), volumeSteps_(plat::tickCount()) {}

void FrontPanelInput::install() {
    MainScreen::Hooks& h = main_.hooks();
    h.key = [this](int code, int) { onKey(code); };
    h.pendingAction = [this](std::uint32_t action) { runAction(action); };
    h.knob = [this] {
        // A knob message with no steps waiting changes nothing.
        if (const std::int32_t steps = knob_ ? knob_->takeSteps() : 0) onKnob(steps);
    };
}

void FrontPanelInput::typeCharacter(char c) {
    // The focus first, then the modal pop-up, the panel and the screen (each that exists). A window
    // holding the focus has had the character already (its dialog turns a typed key into WM_CHAR), so
    // it is not given it twice.
    const QWidget* focus = QApplication::focusWidget();
    const bool typed = KeyInjector::typeCharacter(c);
    const auto heard = [&](const plat::Window& window) {
        const QWidget* w = window.widget();
        return typed && w && focus && (w == focus || w->isAncestorOf(focus));
    };
    const auto ch = static_cast<plat::WParam>(static_cast<unsigned char>(c));
    // A pop-up that opened while the key waited in the queue does not get it.
    if (DlgPopup* popup = DlgPopup::activePopup();
        popup && !heard(*popup) &&
        plat::Surface::takesKey(popup->widget(), plat::Surface::queuedInputStamp()))
        popup->windowProc(plat::WM_CHAR, ch, 1);
    if (Panel* panel = main_.currentPanel(); panel && panel->exists() && !heard(*panel))
        panel->windowProc(plat::WM_CHAR, ch, 1);
    if (TestScreenBase* screen = main_.currentScreen(); screen && screen->exists() && !heard(*screen))
        screen->windowProc(plat::WM_CHAR, ch, 1);
}

void FrontPanelInput::postCommand(int id) {
    main_.setPendingAction(3u | (static_cast<std::uint32_t>(id) << 16));
    main_.postMessage(plat::WM_APP_PENDING);
}

void FrontPanelInput::onKey(int code) {
    if (code >= 1 && code <= 10) return typeCharacter(static_cast<char>('0' + code - 1));
    switch (code) {
    case 11:
        return typeCharacter('.');
    case 12:
        return typeCharacter(' ');
    case 13:
        return postCommand(cmd::ConfigAudio);
    case 14:
        return postCommand(cmd::ConfigLineBias);
    case 15:
        return postCommand(cmd::ConfigConnections);
    case 16:
        press(KeyInjector::VK_BACK);
        return;
    case 17:
        press(KeyInjector::VK_ESCAPE);
        return;
    case 19:
    case 29:
    case 31:
        press(KeyInjector::VK_RETURN);
        return;
    case 20:
    case 34:
        return onTab(34);
    case 21:
    case 33:
        return onTab(33);
    case 23:
        return postCommand(cmd::TargetMapping);
    case 24:
    case 35:
        return onTab(35);
    case 25:
        press(KeyInjector::VK_UP);
        return;
    case 26:
        press(KeyInjector::VK_RIGHT);
        return; // the main screen added the adjustment
    case 27:
        press(KeyInjector::VK_DOWN);
        return;
    case 28:
        press(KeyInjector::VK_LEFT);
        return;
    case 30:
        press(KeyInjector::VK_TAB);
        return;
    case 32:
    case 36:
    case 37:
        return onTab(code);
    case 46:
        return postCommand(cmd::Help);
    case 47:
    case 48:
    case 49:
        return volumeKey(code);
    case 50:
        main_.sendMessage(plat::WM_COMMAND, cmd::Power, 0);
        return;
    default: // 18, 22, 38-45 and codes outside 1..50
        return dropped(code, "no window took it and it has no action of its own");
    }
}

void FrontPanelInput::onTab(int code) {
    if (main_.installingDecoder()) {
        dropped(code, "a decoder install is under way");
        return main_.refuseDuringInstall("tab key");
    }
    if (!main_.startupCompleted()) return dropped(code, "the start-up has not ended");
    if (const DlgPopup* popup = DlgPopup::activePopup()) {
        const std::string why = "dialog " + std::to_string(popup->templateId()) + " is open";
        return dropped(code, why.c_str());
    }
    if (plat::PopupMenu::activeTracker()) {
        // The open menu closes first; the tab is pressed again once it has (WM_APP+11, WM_APP+9).
        taken(code, "the open menu closes, then the tab is pressed again");
        main_.setPendingAction(2u | (static_cast<std::uint32_t>(code) << 16));
        KeyInjector::inject(KeyInjector::VK_ESCAPE);
        return;
    }
    if (code == kPanelTab) {
        taken(code, "the next panel shows");
        const int next =
            currentPanelValue().get() == kDisplayOptionsPanel ? kStatusButtonsPanel : kDisplayOptionsPanel;
        main_.postMessage(plat::WM_APP_SHOW, 0, next);
        return;
    }
    openTabMenu(code);
}

void FrontPanelInput::openTabMenu(int code) {
    if (code == 33) main_.sendMessage(plat::WM_APP_SHOW, 0, kSequencePanel);
    const auto& menu = MenuResource::menu();
    const auto index = static_cast<std::size_t>(code - kFirstTab);
    if (index >= menu.size()) return dropped(code, "its tab has no menu");
    taken(code, "its menu opens");
    std::deque<plat::PopupMenu> subs;
    plat::PopupMenu popup;
    const CommandState state = main_.commands().state(); // the updaters run as the menu opens
    fill(popup, menu[index], main_.commands(), state, subs);
    plat::Rect tab;
    main_.tabBar().getTabRect(static_cast<int>(index), tab);
    popup.track(tab.left, tab.top, plat::PopupMenu::TPM_LEFTALIGN | plat::PopupMenu::TPM_BOTTOMALIGN, &main_,
                tab);
    main_.sendMessage(plat::WM_APP_MENU_CLOSED);
}

void FrontPanelInput::onKnob(std::int32_t steps) {
    if (plat::PopupMenu::activeTracker()) {
        if (steps != 0) KeyInjector::inject(steps < 0 ? KeyInjector::VK_UP : KeyInjector::VK_DOWN);
        return;
    }
    if (DlgPopup* popup = DlgPopup::activePopup()) {
        popup->onKnob(steps);
        return;
    }
    if (Panel* panel = main_.currentPanel(); panel && panel->onKnob(steps)) return;
    if (TestScreenBase* screen = main_.currentScreen()) screen->onKnob(steps);
}

// The level goes from the input's request queue, on a line of its own: a silent SMC holds the volume,
// not the keys, and nothing else on the SMC's line holds the level. A press that follows one the board
// has not answered yet steps from the level asked, not the board's.
void FrontPanelInput::volumeKey(int code) {
    const int kind = ActiveTestKind.get();
    if (!volume_) return dropped(code, "no SMC board to set the level on");
    if (kind == 5 || kind == 9 || kind == 16)
        return dropped(code, "the screen shown keeps the speaker level");
    // The level last asked, whether the board has it yet or not; muting keeps the level the board has.
    const int asked = volume_->asked();
    const bool muted = asked == 0;
    const int level = muted ? volume_->get() : asked;
    std::optional<int> next;
    if (code == 47)
        next = muted ? level : 0;
    else if (code == 49)
        next = volumeSteps_.up(level, muted, plat::tickCount());
    else
        next = volumeSteps_.down(level, plat::tickCount());
    if (!next) return dropped(code, "the level is at the top");
    Volume* volume = volume_;
    const auto setting = static_cast<std::uint8_t>(*next);
    // The key's ask begins now: an older level still on its way to the board sends nothing more.
    const std::uint64_t ask = volume->newAsk(setting);
    volumeRequests_.post(
        BoardLines::kSmc,
        [volume, setting, ask](plat::Event* cancel) {
            return volume->set(setting, ask, kMaxVolumeTries, cancel);
        },
        {}, kVolumeSetting);
}

void FrontPanelInput::runAction(std::uint32_t action) {
    const std::uint32_t kind = action & 0xFFFF;
    const std::uint32_t argument = action >> 16;
    switch (kind) {
    case 1:
        if (argument == 0 && dialogs_.powerOff) dialogs_.powerOff();
        return;
    case 2:
        if (argument == kPanelTab && main_.currentScreen())
            main_.postMessage(plat::WM_APP_SHOW, 0, kDisplayOptionsPanel);
        else if (argument != 0)
            main_.postMessage(plat::WM_APP_KEY, argument, 1);
        return;
    case 3:
        main_.sendMessage(plat::WM_COMMAND, argument, 0);
        return;
    case 4:
        if (dialogs_.debug) dialogs_.debug();
        return;
    default:
        return;
    }
}
