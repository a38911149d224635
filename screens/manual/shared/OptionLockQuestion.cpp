/*
 * Asks the operator, through the main window, whether to clear the Option Lock and switch the
 * pairs choice.
 */
#include "screens/manual/shared/OptionLockQuestion.h"

#include "platform/base/Messages.h"
#include "platform/base/UiBridge.h"
#include "ui/DlgMessage.h"
#include "ui/ShellSettings.h"

bool OptionLockQuestion::ask(plat::Window* parent, std::uint8_t wanted) {
    ShellSettings& s = ShellSettings::instance();
    // No question when the lock is off, the pairs choice already matches, or no main window
    // exists.
    if (s.optionLock.get() == 0 || s.pairsMode.get() == wanted || !plat::mainWindow()) return false;
    DlgMessage box(kText, parent);
    // The main window runs the box modally on receiving the message; an answer of 1 means yes.
    const auto answer =
        plat::sendMessage(plat::mainWindow(), plat::WM_APP_RUN_MODAL, 0,
                          reinterpret_cast<plat::LParam>(static_cast<plat::ModalRequest*>(&box)));
    if (answer != 1) return false;
    // Clears the lock before setting the pairs choice, and observers are told of both changes.
    s.optionLock.set(0, 1);
    s.pairsMode.set(wanted, 1);
    return true;
}
