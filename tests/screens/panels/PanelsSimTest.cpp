// The status-button panel and the title bar over the in-process simulator: the simulator's state
// commands reach the indicators through the program's own links, a tap asks for its panel, the title
// bar blinks "LOW BATTERY" while the battery is low. Screens are saved as PNG files.

#include "tests/screens/panels/PanelSimFixture.h"

#include "resources/dialogs/panels/PanelTemplates.h"
#include "screens/panels/PanelDisplayOptions.h"
#include "screens/panels/PanelPageSelector.h"
#include "screens/panels/PanelStatusButtons.h"
#include "screens/panels/PanelSystemScan.h"
#include "ui/ShellSettings.h"
#include "core/model/ActiveTestKind.h"
#include "screens/panels/TitleBar.h"
#include "screens/panels/TitleLogos.h"
#include "ui/ShellValues.h"

#include "core/model/EventIds.h"
#include "platform/gui/GuiMessages.h"
#include "jobdb/JobDatabase.h"

#include <QColor>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Hands notifications to the UI observers, as the main screen does, and records the rest.
struct RecordingMain : plat::Window {
    struct Msg {
        std::uint32_t message;
        plat::WParam w;
        plat::LParam l;
    };
    std::vector<Msg> received;
    plat::LResult windowProc(std::uint32_t message, plat::WParam w, plat::LParam l) override {
        if (message == plat::WM_APP_NOTIFY && w == 0) Observable::dispatchUiNotify(l);
        else if (message == plat::WM_APP_NOTIFY && w == 1) BoardResult::dispatchUiSignal(l);
        else received.push_back({message, w, l});
        return 0;
    }
    bool got(std::uint32_t message, plat::WParam w, plat::LParam l) const {
        for (const Msg& m : received)
            if (m.message == message && m.w == w && m.l == l) return true;
        return false;
    }
};

class PanelsSim : public panels_test::PanelSim<RecordingMain> {
protected:
    // Every wire of the connector in its natural order, as the wire grid draws the pairs; the wiring a
    // test found goes back after it.
    void SetUp() override {
        PanelSim::SetUp();
        TitleLogos::install();
        wires = device().wireMap.get();
        device().wireMap.setAvailableWires(0xFF, 1);
        device().wireMap.resetOrder(1);
    }
    void TearDown() override {
        device().wireMap.set(wires, 1);
        PanelSim::TearDown();
    }
    std::int32_t wires = 0;
    // The battery filter takes a jump of more than 3 on its third steady reading: three reports.
    void power(const std::string& levelAndFlags) {
        for (int i = 0; i < 3; ++i)
            command("power " + levelAndFlags);
    }
    // The battery indicator before and after the board's first power report: the process's first.
    void firstPowerReport() {
        ASSERT_FALSE(device().power.reported());
        PanelStatusButtons panel(&main);
        ASSERT_TRUE(panel.create());
        panel.reset();
        panel.show();
        guitest::pumpFor(50);
        StatusIndicator& battery = panel.indicator(0);
        // The level is drawn between x 95 and 113 (its smoothed edges are only reddish); the bar area
        // starts at x 37.
        const auto redLevel = [&](const QImage& g) {
            for (int x = 95; x < 113; ++x)
                for (int y = 0; y < g.height(); ++y) {
                    const QColor c = g.pixelColor(x, y);
                    if (c.red() > 128 && c.green() < 64 && c.blue() < 64) return true;
                }
            return false;
        };
        const QImage unknown = battery.grabImage();
        EXPECT_FALSE(redLevel(unknown));
        EXPECT_EQ(pixel(unknown, 37, 9), 0x404040u);
        panel.grabImage().save(QString::fromStdString(outDir() + "/status_buttons_no_power_report.png"));
        command("power 0 0");
        EXPECT_TRUE(guitest::pumpUntil([&] { return redLevel(battery.grabImage()); }));
        EXPECT_TRUE(device().power.reported());
        panel.grabImage().save(QString::fromStdString(outDir() + "/status_buttons_power_zero.png"));
    }
    // The pixel at (x, y) of a grab, as 0x00BBGGRR.
    static plat::ColorRef pixel(const QImage& image, int x, int y) {
        const QColor c = image.pixelColor(x, y);
        return static_cast<plat::ColorRef>(c.red() | c.green() << 8 | c.blue() << 16);
    }
};

// Before the board's first power report the battery shows an empty bar and no level, not a red 0;
// the board's own report of level 0 does show one. The device keeps a power report for the life of the
// process, so the case runs in a process of its own, which nothing has reported to.
TEST_F(PanelsSim, TheBatteryShowsNoLevelUntilTheBoardReportsOne) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            firstPowerReport();
            std::fflush(stdout);
            std::_Exit(HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(PanelsSim, IndicatorsFollowTheSimulatorAndATapAsksForItsPanel) {
    PanelStatusButtons panel(&main);
    ASSERT_TRUE(panel.create());
    panel.reset();
    panel.show();
    guitest::pumpFor(50);
    EXPECT_EQ(panel.indicator(0).windowRect(), plat::Rect::fromXywh(0, 20, 140, 18));
    EXPECT_EQ(panel.indicator(20).windowRect(), plat::Rect::fromXywh(0, 392, 140, 100));

    // VOL: an empty bar at 20, a full one at 108; the bar area starts at x 36, y 4.
    StatusIndicator& vol = panel.indicator(14);
    command("volume 20");
    ASSERT_TRUE(guitest::pumpUntil([&] { return device().volume.get() == 20; }));
    guitest::pumpFor(30);
    EXPECT_EQ(pixel(vol.grabImage(), 100, 9), 0x202020u);
    command("volume 108");
    ASSERT_TRUE(guitest::pumpUntil([&] { return pixel(vol.grabImage(), 134, 9) == 0x0020C0u; }));

    // The wire grid marks the pair the board reports: primary 3 in row 0, secondary 6 in row 1. A pair
    // nobody asked for is believed on the board's second report of it.
    StatusIndicator& grid = panel.indicator(17);
    command("pair 3 6");
    command("pair 3 6");
    const int x0 = (140 - 118) / 2;
    ASSERT_TRUE(guitest::pumpUntil([&] {
        const QImage g = grid.grabImage();
        return pixel(g, x0 + 30 + 1, 3 + 6) == 0x000080u && pixel(g, x0 + 75 + 1, 18 + 6) == 0x000080u;
    }));

    // LEVEL: a DC bias of 0 fills the half of the bar right of the centre (86) in green, 255 the half
    // left of it in red.
    StatusIndicator& level = panel.indicator(9);
    command("bias dc 0");
    ASSERT_TRUE(guitest::pumpUntil([&] { return pixel(level.grabImage(), 130, 9) == 0x00C020u; }));
    command("bias dc 255");
    ASSERT_TRUE(guitest::pumpUntil([&] {
        const QImage g = level.grabImage();
        return pixel(g, 130, 9) == 0x202020u && pixel(g, 40, 9) == 0x0020C0u;
    }));

    // SOURCE and GAIN follow the analog mode, the battery its level.
    command("mode 0x08 200");
    ASSERT_TRUE(guitest::pumpUntil([&] { return pixel(panel.indicator(15).grabImage(), 134, 9) == 0xC08020u; }));
    power("15 0");
    ASSERT_TRUE(guitest::pumpUntil([&] {
        std::uint8_t f = 0, l = 0, t = 0;
        std::uint16_t v = 0;
        device().power.getStatus(&f, &l, &t, &v);
        return l == 15;
    }));
    guitest::pumpFor(50);
    panel.grabImage().save(QString::fromStdString(outDir() + "/status_buttons_sim.png"));

    // A tap (press and release on the indicator) asks the main window for the audio panel.
    vol.onLButtonDown({5, 5});
    vol.onLButtonUp({5, 5});
    guitest::pumpUntil([&] { return main.got(plat::WM_APP_SHOW, 0, 165); }, 2000);
    EXPECT_TRUE(main.got(plat::WM_APP_SHOW, 0, 165));
    panel.indicator(3).onLButtonDown({5, 5}); // JOB acts as the Job tab
    panel.indicator(3).onLButtonUp({5, 5});
    guitest::pumpUntil([&] { return main.got(plat::WM_APP_KEY, 32, 1); }, 2000);
    EXPECT_TRUE(main.got(plat::WM_APP_KEY, 32, 1));
    // A release without the press does nothing; LOC without a job open does nothing.
    main.received.clear();
    panel.indicator(6).onLButtonDown({5, 5});
    panel.indicator(6).onLButtonUp({5, 5});
    panel.indicator(17).onLButtonUp({5, 5});
    guitest::pumpFor(50);
    EXPECT_TRUE(main.received.empty());

    // A width change keeps the y values; hidden, the indicators stop following.
    panel.setWindowPos(0, 0, 180, 492, plat::SWP_NOACTIVATE | plat::SWP_NOZORDER);
    guitest::pumpFor(30);
    EXPECT_EQ(panel.indicator(5).windowRect(), plat::Rect::fromXywh(0, 130, 180, 18));
    EXPECT_EQ(panel.indicator(17).windowRect(), plat::Rect::fromXywh(0, 316, 180, 34));
    EXPECT_EQ(device().volume.observerCount(true), 1u);
    panel.hide();
    EXPECT_EQ(device().volume.observerCount(true), 0u);
    panel.destroyWindow();
}

// The leftmost column holding a pixel of the value colour (yellow, allowing for smoothing), or -1.
int leftmostValueColumn(const QImage& image) {
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 160 && c.green() > 160 && c.blue() < 100) return x;
        }
    return -1;
}

TEST_F(PanelsSim, PhoneFollowsTheSystemThePbxBoardReports) {
    // Two decoders in "\kzo\": the table holds their systems, in the candidates' order.
    writeDevice("\\kzo\\f1024052.ngx", {2, 6});
    writeDevice("\\kzo\\f1024026.ngx", {22, 1});
    device().phoneSystems.build();
    ASSERT_EQ(device().phoneSystems.count(), 2);
    command("phone 0 0"); // a system without a decoder here: nothing selected
    ASSERT_TRUE(guitest::pumpUntil([&] {
        std::uint8_t m = 1, mo = 1;
        device().phoneSystems.reported(&m, &mo, nullptr);
        return m == 0 && mo == 0;
    }));

    PanelStatusButtons panel(&main);
    ASSERT_TRUE(panel.create());
    panel.reset();
    panel.show();
    guitest::pumpFor(50);
    StatusIndicator& phone = panel.indicator(11);
    EXPECT_EQ(leftmostValueColumn(phone.grabImage()), -1) << "no system: no value";

    // The value is right-aligned, so the longer short name starts further left.
    command("phone 22 1");
    ASSERT_TRUE(guitest::pumpUntil([&] { return leftmostValueColumn(phone.grabImage()) > 0; }));
    ASSERT_NE(device().phoneSystems.current(), nullptr);
    EXPECT_EQ(device().phoneSystems.current()->shortName(), "Toshiba");
    const int toshiba = leftmostValueColumn(phone.grabImage());
    command("phone 2 6 3");
    ASSERT_TRUE(guitest::pumpUntil([&] {
        const int x = leftmostValueColumn(phone.grabImage());
        return x > 0 && x < toshiba;
    })) << "Toshiba from x " << toshiba << ", now " << leftmostValueColumn(phone.grabImage());
    EXPECT_EQ(device().phoneSystems.current()->shortName(), "Avaya Def. Console");
    EXPECT_EQ(device().phoneSystems.current()->variant(), 3);
    phone.grabImage().save(QString::fromStdString(outDir() + "/phone_indicator_avaya.png"));

    // A system this device cannot decode clears the value again.
    command("phone 9 9");
    ASSERT_TRUE(guitest::pumpUntil([&] { return leftmostValueColumn(phone.grabImage()) == -1; }));
    EXPECT_EQ(device().phoneSystems.current(), nullptr);
    panel.destroyWindow();
}

TEST_F(PanelsSim, NoJobShowsEmptyAndNoBalancedPairsLeavesAnEmptyField) {
    ASSERT_TRUE(jobdb::JobDatabase::instance().getPath().empty());
    PanelStatusButtons panel(&main);
    ASSERT_TRUE(panel.create());
    panel.reset();
    panel.show();
    guitest::pumpFor(50);
    const QImage pairs = panel.indicator(20).grabImage();
    for (int y = 0; y < 100; y += 7)
        for (int x = 0; x < 140; x += 7)
            ASSERT_EQ(pixel(pairs, x, y), 0x702E40u) << x << "," << y;
    // JOB: yellow text right-aligned ("< empty >") on the job background.
    const QImage job = panel.indicator(3).grabImage();
    bool yellow = false;
    for (int x = 70; x < 138 && !yellow; ++x)
        for (int y = 3; y < 15 && !yellow; ++y)
            yellow = pixel(job, x, y) == 0x00FFFFu;
    EXPECT_TRUE(yellow);
    panel.destroyWindow();
}

TEST_F(PanelsSim, TheTitleBarBlinksLowBatteryUntilTheLevelRises) {
    TitleBar title;
    ASSERT_TRUE(title.create(plat::WS_CHILD | plat::WS_VISIBLE, plat::Rect::fromXywh(660, 0, 140, 40), &main, 1330));
    guitest::pumpFor(30);
    EXPECT_EQ(pixel(title.grabImage(), 1, 1), static_cast<plat::ColorRef>(kCaptureStatusDefault));
    power("3 0x40"); // on mains: no warning
    ASSERT_TRUE(guitest::pumpUntil([&] {
        std::uint8_t f = 0, l = 0, t = 0;
        std::uint16_t v = 0;
        device().power.getStatus(&f, &l, &t, &v);
        return l == 3 && f == 0x40;
    }));
    guitest::pumpFor(100);
    EXPECT_FALSE(title.blinking());

    command("power 2 0"); // levels 0-2 are taken at once
    ASSERT_TRUE(guitest::pumpUntil([&] { return title.blinking(); }));
    EXPECT_TRUE(title.hasTimer(TitleBar::kTimerId));
    ASSERT_TRUE(guitest::pumpUntil([&] { return title.phase(); }, 3000));
    const QImage warning = title.grabImage();
    EXPECT_EQ(pixel(warning, 1, 1), TitleBar::kBlinkBackground);
    warning.save(QString::fromStdString(outDir() + "/title_low_battery.png"));
    ASSERT_TRUE(guitest::pumpUntil([&] { return !title.phase(); }, 3000)); // and off again
    EXPECT_EQ(pixel(title.grabImage(), 1, 1), static_cast<plat::ColorRef>(kCaptureStatusDefault));

    // The level rises: the battery filter takes a jump on its third steady reading.
    power("60 0");
    ASSERT_TRUE(guitest::pumpUntil([&] { return !title.blinking(); }));
    EXPECT_FALSE(title.hasTimer(TitleBar::kTimerId));
    EXPECT_FALSE(title.phase());

    // The capture colour is the background.
    captureStatusValue().set(0x00FF00, 1);
    ASSERT_TRUE(guitest::pumpUntil([&] { return pixel(title.grabImage(), 1, 1) == 0x00FF00u; }));
    captureStatusValue().set(kCaptureStatusDefault, 1);
    title.grabImage().save(QString::fromStdString(outDir() + "/title_logo.png"));
    title.destroyWindow();
}

TEST_F(PanelsSim, ThePageSelectorFollowsThePageShownAndAsksForTheChoice) {
    PanelPageSelector selector(&main);
    ASSERT_TRUE(selector.create());
    ASSERT_EQ(selector.combo().getCount(), 11);
    EXPECT_EQ(selector.combo().getItemText(2), "  Digital Audio");
    selector.sendMessage(plat::WM_APP_SHOW, 0, 165);
    EXPECT_EQ(selector.selection(), 1);
    selector.sendMessage(plat::WM_APP_SHOW, 0, 148); // no item: no stale selection
    EXPECT_EQ(selector.selection(), -1);
    selector.sendMessage(plat::WM_APP_SHOW, 0, 233); // the sequence compare panel is "Compare"
    EXPECT_EQ(selector.selection(), 8);

    ActiveTestKind.set(12, 0);
    selector.combo().setCurSel(8);
    selector.onCommand(PanelTemplates::kPageComboId, plat::CBN_SELCHANGE);
    ActiveTestKind.set(6, 0);
    selector.combo().setCurSel(10);
    selector.onCommand(PanelTemplates::kPageComboId, plat::CBN_SELCHANGE);
    guitest::pumpUntil([&] { return main.got(plat::WM_APP_SHOW, 0, 208); }, 2000);
    EXPECT_TRUE(main.got(plat::WM_APP_SHOW, 0, 233));
    EXPECT_TRUE(main.got(plat::WM_APP_SHOW, 0, 208));
    selector.show();
    selector.setWindowPos(0, 0, 160, 24, plat::SWP_NOACTIVATE | plat::SWP_NOZORDER);
    guitest::pumpFor(20);
    EXPECT_EQ(selector.combo().windowRect().width(), 160);
    selector.destroyWindow();
    ActiveTestKind.set(0, 0);
}

TEST_F(PanelsSim, DisplayOptionsFollowTheKindTheLockAndTheWireOrder) {
    ShellSettings& s = ShellSettings::instance();
    s.optionLock.set(0, 0);
    s.testRunning.set(0, 0);
    s.pairsMode.set(2, 0);
    displayModeValue().set(0, 0);
    device().wirePairs.setPairMode(0, 0);
    ActiveTestKind.set(7, 0);
    PanelDisplayOptions options(&main);
    ASSERT_TRUE(options.create());
    options.reset();
    options.show();
    // The classify screen offers "All Pairs" alone, and "Scalar" and "Chart".
    ASSERT_EQ(options.pairs().getCount(), 1);
    EXPECT_EQ(options.pairs().getItemText(0), "All Pairs");
    ASSERT_EQ(options.display().getCount(), 2);
    EXPECT_EQ(options.display().getItemText(1), "Chart");
    EXPECT_EQ(options.display().getCurSel(), 0);
    EXPECT_FALSE(options.continuous().isEnabled());

    // The DMM screen: choosing "Single pair" turns "Continuous" on, "All pairs" off.
    ActiveTestKind.set(6, 1);
    ASSERT_EQ(options.pairs().getCount(), 3);
    EXPECT_EQ(options.pairs().getCurSel(), 2);
    options.pairs().setCurSel(0);
    options.onCommand(PanelTemplates::kPairsId, plat::CBN_SELCHANGE);
    EXPECT_EQ(s.pairsMode.get(), 0);
    EXPECT_EQ(s.continuousMode.get(), 0);
    options.pairs().setCurSel(2);
    options.onCommand(PanelTemplates::kPairsId, plat::CBN_SELCHANGE);
    EXPECT_EQ(s.continuousMode.get(), 1);
    EXPECT_TRUE(options.continuous().getCheck());

    // Locked, a change of kind leaves the pairs list as it was; clearing the lock elsewhere unchecks it.
    options.optionLock().setCheck(true);
    options.onCommand(PanelTemplates::kOptionLockId, plat::BN_CLICKED);
    EXPECT_EQ(s.optionLock.get(), 1);
    EXPECT_FALSE(options.pairs().isEnabled());
    ActiveTestKind.set(7, 1);
    EXPECT_EQ(options.pairs().getCount(), 3);
    EXPECT_EQ(options.display().getCount(), 2);
    s.optionLock.set(0, 1);
    EXPECT_FALSE(options.optionLock().getCheck());
    EXPECT_FALSE(options.pairs().isEnabled()); // as it was until the next change

    // Wire ordering: the map's order is selected, an unknown one selects nothing; a choice sets it.
    device().wireMap.setOrder(0x76521034u, 1);
    EXPECT_EQ(options.wireOrder().getCurSel(), 1);
    device().wireMap.setOrder(0x76543201u, 1);
    EXPECT_EQ(options.wireOrder().getCurSel(), -1);
    options.wireOrder().setCurSel(0);
    options.onCommand(PanelTemplates::kWireOrderId, plat::CBN_SELCHANGE);
    EXPECT_EQ(device().wireMap.getOrder(), 0x76543210u);

    // "Clear" is refused while a sequence DMM runs; "Compare" asks for the sequence compare panel.
    ActiveTestKind.set(17, 1);
    s.testRunning.set(1, 1);
    EXPECT_FALSE(options.clearButton().isEnabled());
    EXPECT_FALSE(options.wireOrder().isEnabled());
    s.testRunning.set(0, 1);
    EXPECT_TRUE(options.clearButton().isEnabled());
    EXPECT_FALSE(options.showAllButton().isEnabled());
    options.onCommand(PanelTemplates::kCompareId, plat::BN_CLICKED);
    options.onCommand(PanelTemplates::kShowAllId, plat::BN_CLICKED);
    guitest::pumpUntil([&] { return main.got(plat::WM_APP_SHOW, 0, 233); }, 2000);
    EXPECT_TRUE(main.got(plat::WM_APP_SHOW, 0, 233));
    EXPECT_TRUE(main.got(plat::WM_APP_SCREEN_CMD, 0, 1));
    guitest::pumpFor(30);
    options.grabImage().save(QString::fromStdString(outDir() + "/display_options_panel.png"));
    options.hide();
    options.destroyWindow();
    ActiveTestKind.set(0, 0);
    s.pairsMode.set(2, 0);
    s.continuousMode.set(1, 0);
}

TEST_F(PanelsSim, TheSystemScanShowsTheBoardsIdentities) {
    Device& d = device();
    ASSERT_TRUE(d.smcIdentity.queryApplicationText(5, nullptr));
    ASSERT_TRUE(d.analogIdentity.queryApplicationText(5, nullptr));
    ASSERT_TRUE(d.analogIdentity.queryBootLoaderText(5, nullptr));
    d.eeprom.saveSNUM(2, 42);
    d.smcSerials.setSerialNumber(1234);
    const SystemScanReport report = SystemScanReport::build(SystemScanReport::fromDevice(d));
    PanelSystemScan scan(&main);
    ASSERT_TRUE(scan.create());
    scan.setReport(report);
    scan.show();
    guitest::pumpFor(30);
    EXPECT_EQ(scan.itemText(PanelTemplates::kScanSmcSerialId), "#01234");
    EXPECT_EQ(scan.itemText(PanelTemplates::kScanMatrixSerialId), "#00042");
    EXPECT_EQ(scan.itemText(PanelTemplates::kScanSmcApplicationId),
              SystemScanReport::version(d.smcIdentity.applicationId().get(), "A"));
    EXPECT_NE(scan.itemText(PanelTemplates::kScanSmcApplicationId), "A") << d.smcIdentity.applicationId().get();
    EXPECT_NE(report.log().find("SMC: #01234\r\n" + scan.itemText(PanelTemplates::kScanSmcApplicationId)),
              std::string::npos);
    scan.grabImage().save(QString::fromStdString(outDir() + "/system_scan_panel.png"));
    scan.hide();
    scan.destroyWindow();
}

} // namespace
