#pragma once
// A panel over the in-process simulator: the device's boards on the simulator's links, an 800 x 600
// main window of the given kind as the program's main window, and the operator's hand on sliders and
// buttons. Every board speaks again after a test.

#include "tests/screens/system/SimDeviceFixture.h"

#include "platform/gui/Control.h"
#include "platform/gui/Slider.h"

#include <QAbstractButton>
#include <QAbstractSlider>

#include <cstdlib>
#include <string>

namespace panels_test {

template <class Main = dialogs_test::DispatchingMainWindow>
class PanelSim : public dialogs_test::SimDeviceTest {
protected:
    void SetUp() override {
        dialogs_test::SimDeviceTest::SetUp();
        ASSERT_TRUE(main.create(nullptr, plat::Rect::fromXywh(0, 0, 800, 600)));
        main.show(true);
        plat::setMainWindow(main.hwnd());
    }
    void TearDown() override {
        sim.smc().setSilent(false);
        sim.analog().setSilent(false);
        sim.pbx().setSilent(false);
        plat::setMainWindow(0);
        main.destroyWindow();
        dialogs_test::SimDeviceTest::TearDown();
    }
    void command(const std::string& line) {
        std::string why;
        ASSERT_TRUE(sim.command(line, why)) << line << ": " << why;
    }
    // The operator drags the thumb to a position, or takes a line or page step (no position of its own).
    static void drag(plat::Slider& s, int position) {
        auto* q = static_cast<QAbstractSlider*>(s.widget());
        q->setSliderPosition(position);
        q->triggerAction(QAbstractSlider::SliderMove);
    }
    static void step(plat::Slider& s, QAbstractSlider::SliderAction action) {
        static_cast<QAbstractSlider*>(s.widget())->triggerAction(action);
    }
    static void click(plat::Control& c) { static_cast<QAbstractButton*>(c.widget())->click(); }
    // Where the tests' screens are saved.
    static std::string outDir() {
        const char* base = std::getenv("VORNE_TEST_OUT");
        return base && *base ? base : "/tmp";
    }

    Main main;
};

} // namespace panels_test
