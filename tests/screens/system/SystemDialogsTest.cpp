// The system dialogs on the operator's screen: what each shows and what its buttons do.

#include "tests/platform/gui/ScreenTaps.h"
#include "tests/ui/UiTestSupport.h"

#include "screens/system/DBSysClock.h"
#include "screens/system/DlgAbout.h"
#include "screens/system/DlgDebug.h"
#include "screens/system/DlgPowerOff.h"
#include "screens/system/DlgYesNoPrompt.h"
#include "ui/ShellSettings.h"

#include "core/boards/analog/AnalogSettings.h"
#include "core/boards/analog/FDRSweepConfig.h"
#include "core/model/BoardScheduler.h"

#include "platform/base/DeviceClock.h"
#include "platform/gui/KeyInjector.h"
#include "platform/gui/ScriptedModalRunner.h"
#include "platform/gui/Surface.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimeEdit>

#include <chrono>
#include <cstdio>
#include <vector>

namespace {

// Pictures for a person to look at, only where VORNE_TEST_OUT names a folder (never the checkout).
void shoot(const std::string& name) {
    const char* dir = std::getenv("VORNE_TEST_OUT");
    if (dir && *dir) plat::Surface::savePng(guitest::outPath(name));
}

class SystemDialogsTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        plat::ModalRunner::setCurrent(&runner);
        ShellSettings::instance().testRunning.set(0, 0);
    }
    // Runs the dialog, saves a picture of it and answers `result`.
    int runAndShoot(plat::Dialog& dialog, const std::string& picture,
                    std::function<int(plat::Dialog&)> work = {}) {
        runner.push([picture, work](plat::Dialog& d) {
            shoot(picture);
            return work ? work(d) : plat::IDCANCEL;
        });
        return dialog.doModal();
    }
    plat::ScriptedModalRunner runner;
    BoardScheduler clockLine; // the Clock's sets
};

TEST_F(SystemDialogsTest, AboutShowsTheGenerationAndTogglesTheLog) {
    DlgAbout about("VORNE 3.0 (DMM 2.0)", "step one\r\nstep two\r\n", &main);
    runAndShoot(about, "about.png", [](plat::Dialog& d) {
        auto& a = static_cast<DlgAbout&>(d);
        EXPECT_EQ(a.itemText(1059), "VORNE 3.0 (DMM 2.0)");
        EXPECT_FALSE(a.logShown());
        a.onCommand(DlgAbout::kLogButtonId, 0);
        EXPECT_TRUE(a.logShown());
        EXPECT_EQ(a.itemText(DlgAbout::kLogButtonId), "Hide Log");
        shoot("about_log.png");
        a.onCommand(DlgAbout::kLogButtonId, 0);
        EXPECT_EQ(a.itemText(DlgAbout::kLogButtonId), "Show Log");
        return plat::IDOK;
    });
}

// Digits typed into the Clock's time, on the keyboard or on the front panel's keys, are a change of the
// time as the spin arrows are: the once-a-second refresh of the time stops, and they stand through the
// ticks after them, the first digit of an hour too, before the field holds a time.
TEST_F(SystemDialogsTest, TheClockKeepsTheTimeTypedIntoIt) {
    for (const bool frontPanel : {false, true}) {
        const char* path = frontPanel ? "front panel" : "keyboard";
        DBSysClock clock(nullptr, clockLine, &main);
        runner.push([&](plat::Dialog& d) {
            auto& c = static_cast<DBSysClock&>(d);
            auto* picker = dynamic_cast<QTimeEdit*>(c.timePicker().widget());
            if (!picker) {
                ADD_FAILURE() << "no time picker";
                return plat::IDCANCEL;
            }
            picker->setFocus();
            // The dialog takes keys once it is up and holds the focus.
            EXPECT_TRUE(guitest::pumpUntil([&] {
                return QApplication::focusWidget() == picker &&
                       plat::Surface::queuedInputStamp() == plat::Surface::inputStamp();
            }));
            const auto type = [&](char digit) {
                if (frontPanel) {
                    EXPECT_TRUE(plat::KeyInjector::typeCharacter(digit)) << path;
                    return;
                }
                const QString text(QChar::fromLatin1(digit));
                QKeyEvent press(QEvent::KeyPress, Qt::Key_0 + (digit - '0'), Qt::NoModifier, text);
                QKeyEvent release(QEvent::KeyRelease, Qt::Key_0 + (digit - '0'), Qt::NoModifier, text);
                QApplication::sendEvent(picker, &press);
                QApplication::sendEvent(picker, &release);
            };
            // Two refreshes of the date (put back each time from a date set aside) come a second apart:
            // the time's refresh, started with it, has ticked between them.
            const auto twoTicks = [&] {
                for (int tick = 0; tick < 2; ++tick) {
                    c.calendar().setDate(2001, 1, 1);
                    EXPECT_TRUE(guitest::pumpUntil(
                        [&] {
                            int y = 0, m = 0, day = 0;
                            c.calendar().getDate(y, m, day);
                            return y != 2001;
                        },
                        60000));
                }
            };
            // An hour the refresh would not give: twelve hours from now.
            const int hour = (plat::DeviceClock::instance().getLocalTime().wHour + 12) % 24;
            char digits[3];
            std::snprintf(digits, sizeof digits, "%02d", hour);
            type(digits[0]);
            twoTicks();
            EXPECT_TRUE(picker->text().startsWith(QString::fromLatin1(digits, 1) + ":"))
                << picker->text().toStdString() << " after " << digits[0] << " on the " << path;
            type(digits[1]);
            twoTicks();
            int h = -1, m = -1, sec = -1;
            c.timePicker().getTime(h, m, sec);
            EXPECT_EQ(h, hour) << path;
            EXPECT_TRUE(picker->text().startsWith(QString::fromLatin1(digits) + ":"))
                << picker->text().toStdString() << " on the " << path;
            return plat::IDCANCEL;
        });
        clock.doModal();
    }
}

// A finger's single tap on a field of the Clock's time (hour, minute or second) puts the typing there:
// the digits typed after it, on the keyboard or on the front panel's keys, are the time OK writes, and
// the once-a-second refresh no longer overwrites them.
TEST_F(SystemDialogsTest, ATapOnAFieldOfTheClocksTimePutsTheTypingThere) {
    for (const bool frontPanel : {false, true}) {
        const char* path = frontPanel ? "front panel" : "keyboard";
        int written[3] = {-1, -1, -1};
        DBSysClock clock(
            [&written](const std::function<SmcClock::Setting()>& now, plat::Event*) {
                const SmcClock::Setting t = now();
                written[0] = static_cast<int>(t.hour);
                written[1] = static_cast<int>(t.minute);
                written[2] = static_cast<int>(t.second);
                return 1;
            },
            clockLine, &main);
        // Twelve hours from now, and a minute and second the refresh is unlikely to show.
        const plat::SystemTime now = plat::DeviceClock::instance().getLocalTime();
        const int typed[3] = {(now.wHour + 12) % 24, (now.wMinute + 30) % 60, 17};
        runner.push([&](plat::Dialog& d) {
            auto& c = static_cast<DBSysClock&>(d);
            auto* picker = dynamic_cast<QTimeEdit*>(c.timePicker().widget());
            auto* edit = picker ? picker->findChild<QLineEdit*>() : nullptr;
            if (!edit) {
                ADD_FAILURE() << "no time picker";
                return plat::IDCANCEL;
            }
            EXPECT_TRUE(guitest::pumpUntil(
                [&] { return plat::Surface::queuedInputStamp() == plat::Surface::inputStamp(); }));
            const auto type = [&](char digit) {
                if (frontPanel) {
                    EXPECT_TRUE(plat::KeyInjector::typeCharacter(digit)) << path;
                    return;
                }
                // A keyboard's key goes to the widget with the focus.
                QWidget* focus = QApplication::focusWidget();
                if (!focus) {
                    ADD_FAILURE() << "no focus";
                    return;
                }
                const QString text(QChar::fromLatin1(digit));
                QKeyEvent press(QEvent::KeyPress, Qt::Key_0 + (digit - '0'), Qt::NoModifier, text);
                QKeyEvent release(QEvent::KeyRelease, Qt::Key_0 + (digit - '0'), Qt::NoModifier, text);
                QApplication::sendEvent(focus, &press);
                QApplication::sendEvent(focus, &release);
            };
            const QFontMetrics metrics(edit->font());
            const QRect text = edit->contentsRect();
            for (int field = 0; field < 3; ++field) {
                // The finger lands between the field's two digits.
                const int x = text.left() + 2 + metrics.horizontalAdvance("00:") * field +
                              metrics.horizontalAdvance("0");
                guitest::tapAt(edit->mapTo(plat::Surface::widget(), QPoint(x, text.center().y())));
                char digits[3];
                std::snprintf(digits, sizeof digits, "%02d", typed[field]);
                type(digits[0]);
                type(digits[1]);
            }
            // A tick of the refresh (the date's, started with it, is put back from a date set aside).
            c.calendar().setDate(2001, 1, 1);
            EXPECT_TRUE(guitest::pumpUntil(
                [&] {
                    int y = 0, m = 0, day = 0;
                    c.calendar().getDate(y, m, day);
                    return y != 2001;
                },
                60000));
            char shown[16];
            std::snprintf(shown, sizeof shown, "%02d:%02d:%02d", typed[0], typed[1], typed[2]);
            EXPECT_EQ(picker->text().toStdString(), shown) << path;
            c.onOK();
            return d.ended() ? d.result() : plat::IDCANCEL;
        });
        EXPECT_EQ(clock.doModal(), plat::IDOK) << path;
        ASSERT_TRUE(clockLine.waitIdle(60000));
        // What OK writes is the typed time (moved on by the write's wait, well under a second here).
        EXPECT_EQ(written[0], typed[0]) << path;
        EXPECT_EQ(written[1], typed[1]) << path;
        EXPECT_GE(written[2], typed[2]) << path;
        EXPECT_LE(written[2], typed[2] + 1) << path;
    }
}

// Yes closes the question at once; its steps (a job to close, files to write) follow once it has gone.
TEST_F(SystemDialogsTest, PowerOffRunsItsStepsOnlyOnYesOnceTheQuestionHasClosed) {
    using Clock = DlgPowerOff::Clock;
    int steps = 0;
    DlgPowerOff no([&steps](Clock::time_point) { ++steps; }, &main);
    EXPECT_EQ(runAndShoot(no, "power_off.png"), plat::IDCANCEL);
    EXPECT_EQ(steps, 0);

    const DlgPowerOff* question = nullptr;
    bool closedFirst = false;
    Clock::time_point pressed, yesGiven, stepsBegan;
    DlgPowerOff yes(
        [&](Clock::time_point yesAt) {
            ++steps;
            stepsBegan = Clock::now();
            yesGiven = yesAt;
            closedFirst = question && !question->exists();
        },
        &main);
    question = &yes;
    EXPECT_EQ(runAndShoot(yes, "power_off.png",
                          [&pressed](plat::Dialog& d) {
                              pressed = Clock::now();
                              d.onOK();
                              return d.result();
                          }),
              plat::IDOK);
    ASSERT_EQ(steps, 1);
    EXPECT_TRUE(closedFirst) << "the steps ran while the question was still up";
    EXPECT_GE(yesGiven, pressed) << "the steps are given the time of Yes";
    EXPECT_LE(yesGiven, stepsBegan);
    // Goal 0.1 s; the bound holds on a busy machine.
    EXPECT_LT(stepsBegan - pressed, std::chrono::milliseconds(1000)) << "the question stayed up after Yes";
}

TEST_F(SystemDialogsTest, PromptsShowTheirTexts) {
    for (int id : {SystemTemplates::kRestartPrompt, SystemTemplates::kDmmCalibrationPrompt,
                   SystemTemplates::kFdrCalibrationPrompt}) {
        DlgYesNoPrompt prompt(id, &main);
        runAndShoot(prompt, "prompt_" + std::to_string(id) + ".png", [id](plat::Dialog& d) {
            EXPECT_EQ(d.itemText(DlgYesNoPrompt::kTextId), DlgYesNoPrompt::text(id));
            EXPECT_EQ(d.itemText(DlgYesNoPrompt::kQuestionId), DlgYesNoPrompt::question(id));
            return plat::IDOK;
        });
    }
}

TEST_F(SystemDialogsTest, DebugDialogWritesValuesSetsValidRangesAndGoIsStrict) {
    FDRSweepConfig sweep;
    std::vector<std::uint32_t> codes;
    DlgDebug dialog(
        sweep, [&codes](std::uint32_t c) { codes.push_back(c); }, 893, &main);
    runAndShoot(dialog, "debug.png", [&](plat::Dialog& d) {
        auto& dbg = static_cast<DlgDebug&>(d);
        EXPECT_EQ(dbg.itemText(SystemTemplates::kDebugMicrocodeId), "893");
        EXPECT_TRUE(dbg.setEnabled()); // the defaults are valid
        // Short step 5 makes the ranges invalid.
        auto* shortStep = static_cast<plat::ComboBox*>(dbg.item(SystemTemplates::kDebugShortStepId));
        shortStep->setCurSel(4);
        dbg.onCommand(SystemTemplates::kDebugShortStepId, plat::CBN_SELCHANGE);
        EXPECT_FALSE(dbg.setEnabled());
        shortStep->setCurSel(2); // step 3
        dbg.onCommand(SystemTemplates::kDebugShortStepId, plat::CBN_SELCHANGE);
        EXPECT_TRUE(dbg.setEnabled());
        dbg.onCommand(SystemTemplates::kDebugSetId, 0);
        EXPECT_EQ(sweep.getShort().step, 3);
        for (const char* text : {"", "abc", "65536", "0"}) {
            dbg.setItemText(SystemTemplates::kDebugMicrocodeId, text);
            dbg.onCommand(SystemTemplates::kDebugGoId, 0);
        }
        EXPECT_TRUE(codes.empty());
        dbg.setItemText(SystemTemplates::kDebugMicrocodeId, "964");
        dbg.onCommand(SystemTemplates::kDebugGoId, 0);
        EXPECT_EQ(codes, std::vector<std::uint32_t>{964});
        dbg.onCommand(SystemTemplates::kDebugLongId, 0);
        EXPECT_EQ(FdrShowRange.get(), 1);
        dbg.onCommand(SystemTemplates::kDebugShortId, 0);
        return plat::IDCANCEL;
    });
}

} // namespace
