#pragma once
// The start-up splash: the whole screen shows the product title, the model line and the running log of
// the start-up steps. Showing it (reset) starts the start-up worker with this window as its log window.

#include "ui/ColorEdit.h"
#include "ui/TestScreenBase.h"

class StartupControl;

class DlgInitialSetup : public TestScreenBase {
public:
    static constexpr int kSkipCharacter = '8';

    DlgInitialSetup(plat::Window* parent, StartupControl& startup);

    int getDialogId() const override;
    std::string getName() const override { return "Initial_Setup"; }
    void getRect(std::int32_t& x, std::int32_t& y, std::int32_t& cx, std::int32_t& cy) const override;
    plat::ColorRef backgroundColor() const override { return 0xFFA078; }
    plat::ColorRef textColor() const override { return 0x100020; }

    bool onInitDialog() override;
    void reset() override;
    // Every front-panel key stays here except those the main window handles while the splash is up; a
    // modal pop-up over the splash (the Power question) gets them all, as it would over any screen.
    bool consumesKey(int keyCode, int flag) override;
    // A typed character: '8' leaves out the start-up steps that remain (not while a pop-up is up).
    void onChar(int character);
    void onLButtonDblClk();
    plat::LResult windowProc(std::uint32_t message, plat::WParam w, plat::LParam l) override;

    ColorEdit& logBox() { return log_; }

private:
    void showLog();

    StartupControl& startup_;
    ColorEdit log_;
};
