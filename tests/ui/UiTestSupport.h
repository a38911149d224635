#pragma once
// Shared helpers of the UI-base tests: fonts made, a main window that records what it is sent.

#include "tests/platform/gui/GuiTestApp.h"

#include "platform/gui/GuiMessages.h"
#include "platform/gui/Window.h"
#include "ui/AppFonts.h"

#include <vector>

struct RecordingMainWindow : plat::Window {
    struct Msg {
        std::uint32_t message;
        plat::WParam w;
        plat::LParam l;
    };
    std::vector<Msg> received;
    plat::LResult windowProc(std::uint32_t message, plat::WParam w, plat::LParam l) override {
        received.push_back({message, w, l});
        if (message == plat::WM_APP_RUN_MODAL) return reinterpret_cast<plat::ModalRequest*>(l)->runModal();
        return 0;
    }
    int count(std::uint32_t message) const {
        int n = 0;
        for (const auto& m : received)
            n += m.message == message;
        return n;
    }
};

class UiTest : public guitest::GuiTest {
protected:
    void SetUp() override {
        guitest::GuiTest::SetUp();
        AppFonts::create();
        ASSERT_TRUE(main.createMessageOnly());
        plat::setMainWindow(main.hwnd());
    }
    void TearDown() override {
        main.destroyWindow();
        guitest::GuiTest::TearDown();
    }
    RecordingMainWindow main;
};
