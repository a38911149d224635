/*
 * Stands in for a test screen, showing its catalogue title and publishing its test kind each time
 * it is reset.
 */
#include "shell/PlaceholderScreen.h"

#include "core/model/ActiveTestKind.h"
#include "shell/ShellTemplates.h"

PlaceholderScreen::PlaceholderScreen(const ScreenCatalogue::Entry& entry, plat::Window* parent)
    : TestScreenBase(entry.dialogId, parent), entry_(entry) {
    ShellTemplates::registerAll();
}

bool PlaceholderScreen::onInitDialog() {
    TestScreenBase::onInitDialog();
    setTitle(entry_.title);
    return true;
}

void PlaceholderScreen::reset() {
    TestScreenBase::reset();
    // The test kind is published after the base reset.
    ActiveTestKind.set(entry_.testKind, 1);
}
