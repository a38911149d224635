#pragma once
// A screen base's test over a small concrete screen P of the test's own: its dialog template added by
// prepare() with the settings a run starts from, the pair model installed, the sound unmuted, the screen
// created and shown; restore() puts back what prepare() changed.

#include "tests/ui/FakePairModel.h"
#include "tests/ui/UiTestSupport.h"

#include "core/startup/Device.h"
#include "platform/gui/GuiMessages.h"
#include "ui/DlgBase.h"
#include "ui/ShellSettings.h"

#include <string>

namespace screentest {

template <class P> class ProbeScreenTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        ShellSettings::instance().testRunning.set(0, 0);
        setMuted(false);
        prepare();
        if (HasFatalFailure()) return;
        PairSelectionModel::install(&pairs);
        ASSERT_TRUE(screen.create());
        screen.show();
    }
    void TearDown() override {
        screen.destroyWindow();
        ShellSettings::instance().testRunning.set(0, 0);
        PairSelectionModel::install(nullptr);
        restore();
        setMuted(false);
        UiTest::TearDown();
    }
    virtual void prepare() = 0;
    virtual void restore() {}

    // The volume as the board reports it: 0 is muted.
    static void setMuted(bool muted) {
        const std::uint8_t level = muted ? 0 : 20;
        Device::instance().volume.parse(Volume::kQueryCommand, 1, &level);
    }
    std::string title() const { return screen.item(DlgBase::kTitleId)->windowText(); }
    void click() {
        screen.sendMessage(plat::WM_COMMAND, plat::makeWParam(P::kStartStopId, plat::BN_CLICKED), 0);
    }
    static bool running() { return ShellSettings::instance().testRunning.get() != 0; }

    FakePairModel pairs;
    P screen{nullptr};
};

} // namespace screentest
