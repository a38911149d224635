#pragma once
// Shared helpers of the UI-base tests: fonts made, a main window that records what it is sent, a press
// of the pen and an observer that counts.

#include "tests/platform/gui/GuiTestApp.h"

#include "core/model/Observer.h"
#include "platform/gui/GuiMessages.h"
#include "platform/gui/Window.h"
#include "ui/AppFonts.h"

#include <QApplication>
#include <QMouseEvent>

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

// Presses the pen on a window at (x, y).
inline void tap(plat::Window& w, int x, int y) {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(x, y), QPointF(x, y), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(w.widget(), &press);
}

// Counts the notifications it is sent.
struct Count : Observer {
    int calls = 0;
    void update(std::int32_t) override { ++calls; }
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
