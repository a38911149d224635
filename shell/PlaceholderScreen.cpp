#include "shell/PlaceholderScreen.h"

#include "ui/ShellSettings.h"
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
    ShellSettings::instance().activeTestKind.set(entry_.testKind, 1);
}
