#pragma once
// A test screen whose own library has not landed: its dialog id, screen name and title, and its test
// kind published on reset, so that the main screen, the menus and the screen capture can work with it.

#include "ui/TestScreenBase.h"
#include "shell/ScreenCatalogue.h"

class PlaceholderScreen : public TestScreenBase {
public:
    PlaceholderScreen(const ScreenCatalogue::Entry& entry, plat::Window* parent);

    int getDialogId() const override { return entry_.dialogId; }
    std::string getName() const override { return entry_.name; }
    bool onInitDialog() override;
    void reset() override;

private:
    ScreenCatalogue::Entry entry_;
};
