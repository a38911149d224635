#pragma once
// A side panel whose own library has not landed: its dialog id and title. The page selector (108)
// takes the selector pane; every other one the side-panel pane.

#include "shell/ScreenCatalogue.h"
#include "ui/Panel.h"

class PlaceholderPanel : public Panel {
public:
    PlaceholderPanel(const ScreenCatalogue::Entry& entry, plat::Window* parent);

    int getDialogId() const override { return entry_.dialogId; }
    const char* className() const { return entry_.name; }
    bool onInitDialog() override;
    void reset() override;
    void getRect(std::int32_t& x, std::int32_t& y, std::int32_t& cx, std::int32_t& cy) const override;

private:
    bool isPageSelector() const { return entry_.dialogId == ScreenCatalogue::kPageSelectorId; }
    ScreenCatalogue::Entry entry_;
};
