/*
 * Test screen built from a catalogue entry: the entry's dialog template and title, and on each
 * reset its test kind set as the shell's active test kind.
 */
#include "ui/shell/PlaceholderScreen.h"

#include "ui/base/ShellSettings.h"
#include "ui/shell/ShellTemplates.h"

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
    ShellSettings::instance().activeTestKind.set(entry_.testKind, 1);
}
