// The backlight, audio, digital audio and line bias panels with their board silent: a tap through the
// screen's window is taken at once, and the next tap too, while the board's tries for the first still go (the
// UI thread never waits on a board); once the board answers again the panel ends showing what the board
// holds.

#include "tests/platform/gui/ScreenTaps.h"
#include "tests/screens/panels/PanelSimFixture.h"

#include "screens/panels/AudioPanelRules.h"
#include "screens/panels/PanelAudio.h"
#include "screens/panels/PanelBacklight.h"
#include "screens/panels/PanelDigitalAudio.h"
#include "screens/panels/PanelLineBias.h"

#include "core/model/ActiveTestKind.h"

#include <QAbstractSlider>

#include <functional>
#include <utility>

namespace {

// Where a finger taps a slider for a page step: off the thumb, at the end of the groove farther from it,
// in screen coordinates.
QPoint grooveAwayFromThumb(plat::Slider& slider) {
    const auto* q = static_cast<QAbstractSlider*>(slider.widget());
    const bool tapSmallEnd = q->value() - q->minimum() > q->maximum() - q->value();
    const bool smallAtStart =
        q->orientation() == Qt::Vertical ? q->invertedAppearance() : !q->invertedAppearance();
    const bool atStart = tapSmallEnd == smallAtStart; // the start: the top, or the left
    const QRect r = q->rect();
    const QPoint local = q->orientation() == Qt::Vertical
                             ? QPoint(r.center().x(), atStart ? r.top() + 3 : r.bottom() - 3)
                             : QPoint(atStart ? r.left() + 3 : r.right() - 3, r.center().y());
    return q->mapTo(plat::Surface::widget(), local);
}

class SilentBoardPanelsSim : public panels_test::PanelSim<> {
protected:
    void SetUp() override {
        PanelSim::SetUp();
        if (HasFatalFailure()) return;
        ActiveTestKind.set(8, 1); // the audio screen: the gain and the decode path are the operator's
        ASSERT_EQ(device().backlight.query(2, nullptr), 1);
        ASSERT_EQ(device().volume.set(60, 2, nullptr), 1);
        ASSERT_EQ(device().audioSource.query(2, nullptr), 1);
        ASSERT_EQ(device().modeSelect.setMode(0x00, 100, 2, nullptr), 1);
        ASSERT_EQ(device().lineBias.writeOff(nullptr), 1);
    }
    void TearDown() override {
        ActiveTestKind.set(0, 1);
        PanelSim::TearDown();
    }
    std::pair<int, int> boardMode() const {
        const sim::Board::Bytes s = sim.analog().state(36);
        return {s.at(0), s.at(1)};
    }
};

TEST_F(SilentBoardPanelsSim, ATapIsTakenAtOnceAndTheNextOneTooWhileTheSilentBoardIsTried) {
    PanelBacklight backlight(&main);
    PanelAudio audio(&main);
    PanelDigitalAudio digitalAudio(&main);
    PanelLineBias lineBias(&main);
    ObservingPanel* const panels[] = {&backlight, &audio, &digitalAudio, &lineBias};
    for (ObservingPanel* panel : panels) {
        ASSERT_TRUE(panel->create());
        panel->reset();
    }
    struct Case {
        const char* name;
        ObservingPanel& panel;
        sim::Board& board;
        QWidget* control;
        std::function<QPoint()> where;
        std::function<int()> shown;          // what the tapped control shows
        std::function<bool()> sending;       // the panel's request still on its way
        std::function<bool()> showsTheBoard; // the control shows what the board holds
    };
    const Case cases[] = {
        {"backlight slider, SMC silent", backlight, sim.smc(), backlight.slider().widget(),
         [&] { return grooveAwayFromThumb(backlight.slider()); }, [&] { return backlight.slider().getPos(); },
         [&] { return backlight.sending(); },
         [&] { return backlight.slider().getPos() == 255 - sim.smc().backlight(); }},
        {"volume slider, SMC silent", audio, sim.smc(), audio.volumeSlider().widget(),
         [&] { return grooveAwayFromThumb(audio.volumeSlider()); },
         [&] { return audio.volumeSlider().getPos(); }, [&] { return audio.sending(); },
         [&] {
             return audio.volumeSlider().getPos() == AudioPanelRules::volumePosition(sim.smc().volume());
         }},
        {"gain slider, analog board silent", audio, sim.analog(), audio.gainSlider().widget(),
         [&] { return grooveAwayFromThumb(audio.gainSlider()); }, [&] { return audio.gainSlider().getPos(); },
         [&] { return audio.sending(); },
         [&] {
             return audio.gainSlider().getPos() ==
                    AudioPanelRules::gainPosition(static_cast<std::uint8_t>(boardMode().second));
         }},
        {"pre check, analog board silent", audio, sim.analog(), audio.preCheck().widget(),
         [&] { return guitest::checkBoxOf(*audio.preCheck().widget()); },
         [&] { return int{audio.preCheck().getCheck()}; }, [&] { return audio.sending(); },
         [&] { return audio.preCheck().getCheck() == ((boardMode().first & AudioPanelRules::kPre) != 0); }},
        {"decode check, SMC silent", audio, sim.smc(), audio.decodeCheck().widget(),
         [&] { return guitest::checkBoxOf(*audio.decodeCheck().widget()); },
         [&] { return int{audio.decodeCheck().getCheck()}; }, [&] { return audio.sending(); },
         [&] { return audio.decodeCheck().getCheck() == (sim.smc().audioSource() != 0); }},
        {"digital audio's decode check, SMC silent", digitalAudio, sim.smc(),
         digitalAudio.decodeCheck().widget(),
         [&] { return guitest::checkBoxOf(*digitalAudio.decodeCheck().widget()); },
         [&] { return int{digitalAudio.decodeCheck().getCheck()}; }, [&] { return digitalAudio.sending(); },
         [&] { return digitalAudio.decodeCheck().getCheck() == (sim.smc().audioSource() != 0); }},
        {"line bias's on check, analog board silent", lineBias, sim.analog(), lineBias.onCheck().widget(),
         [&] { return guitest::checkBoxOf(*lineBias.onCheck().widget()); },
         [&] { return int{lineBias.onCheck().getCheck()}; }, [&] { return lineBias.sending(); },
         [&] { return lineBias.onCheck().getCheck() == (sim.analog().state(24).at(0) != 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (ObservingPanel* panel : panels)
            if (panel != &c.panel) panel->hide();
        c.panel.show();
        ASSERT_TRUE(guitest::pumpUntil([&] { return c.panel.isVisible() && !c.sending(); }));
        c.board.setSilent(true);
        // Each tap is taken, and its request is on its way when the panel's handler returns: the tap did
        // not wait for the board's tries. The second comes while the first may still be tried.
        for (const char* which : {"the tap", "the next tap"}) {
            // Read as the press reaches the control: the first request's answer may set the control
            // back to what the board holds just before.
            const auto tap = guitest::tapAndReadAround(*c.control, c.where(), [&] {
                return std::pair{c.shown(), c.sending()};
            });
            ASSERT_TRUE(tap) << which << " reached the control";
            EXPECT_NE(tap->after.first, tap->before.first) << which << " is taken";
            EXPECT_TRUE(tap->after.second) << which << "'s request is on its way";
        }
        ASSERT_TRUE(guitest::pumpUntil([&] { return !c.sending(); }, 60000)) << "the requests end";
        c.board.setSilent(false);
        EXPECT_TRUE(guitest::pumpUntil(c.showsTheBoard)) << "the panel shows the board again";
    }
}

} // namespace

// A forced order: the first tap's request ends unconfirmed on the silent SMC after two newer taps were
// made, while their requests still wait behind other work on the SMC's line. The first's end must not
// put the check back to what the board holds over the newest tap.
TEST_F(SilentBoardPanelsSim, AnOlderTapsRequestEndingAfterNewerTapsLeavesTheNewestTapShown) {
    PanelDigitalAudio panel(&main);
    ASSERT_TRUE(panel.create());
    panel.reset();
    panel.show();
    ASSERT_TRUE(guitest::pumpUntil([&] { return panel.isVisible() && !panel.sending(); }));
    QWidget& check = *panel.decodeCheck().widget();
    const QPoint where = guitest::checkBoxOf(check);
    const bool onTheBoard = panel.decodeCheck().getCheck();
    sim.smc().setSilent(true);

    // Work on the SMC's line that goes once released: one before the first tap's request, one after.
    struct Hold {
        plat::Event started{plat::Event::Reset::Manual, false};
        plat::Event release{plat::Event::Reset::Manual, false};
    } before, after;
    const auto hold = [](Hold& h) {
        BoardScheduler::Job job;
        job.owner = &h;
        job.lines = BoardLines::kSmc;
        job.work = [&h](plat::Event* cancel) {
            h.started.set();
            return plat::Event::waitAny(&h.release, cancel, 60000) == 0 ? 1 : 0;
        };
        BoardScheduler::instance().post(std::move(job));
    };
    const auto tap = [&] {
        return guitest::tapAndRead(check, where, [&] { return panel.decodeCheck().getCheck(); });
    };
    hold(before);
    ASSERT_TRUE(tap());
    hold(after);
    ASSERT_TRUE(tap());
    const auto newest = tap();
    ASSERT_TRUE(newest);
    ASSERT_NE(*newest, onTheBoard) << "three taps";

    before.release.set(); // the first tap's request goes, and ends unconfirmed
    ASSERT_TRUE(after.started.wait(60000));
    ASSERT_TRUE(guitest::drainPosted()); // its end delivered
    EXPECT_EQ(panel.decodeCheck().getCheck(), *newest) << "the oldest request's end undid the newest tap";

    after.release.set();
    ASSERT_TRUE(guitest::pumpUntil([&] { return !panel.sending(); }, 60000));
    sim.smc().setSilent(false);
    for (Hold* h : {&before, &after})
        BoardScheduler::instance().forget(h);
}
