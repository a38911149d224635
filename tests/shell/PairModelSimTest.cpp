// The running application's pair entry points over the device's pair model, against the simulator in
// this process: the real start-up, then WM_APP+15 and a tap on the pairs strip select a pair on the
// simulated analog board, and the strip draws the board's pair.

#include "tests/shell/AppOnSimulator.h"

#include "ui/DevicePairModel.h"
#include "ui/ShellSettings.h"

#include "core/boards/analog/WirePairSelection.h"
#include "core/model/BoardScheduler.h"
#include "core/startup/Device.h"
#include "core/wires/WireMap.h"
#include "jobdb/PairLabels.h"

#include "platform/base/Messages.h"

#include <QMouseEvent>

#include <array>

namespace {

class PairModelOnSimulator : public AppOnSimulator {
protected:
    void SetUp() override {
        AppOnSimulator::SetUp();
        if (HasFatalFailure()) return;
        jobdb::PairLabels::setPlusHW(false);
    }
    static std::pair<int, int> boardPair() {
        std::uint8_t p = 0, s = 0;
        Device::instance().wirePairs.getPair(p, s);
        return {p, s};
    }
    // The relays the simulated analog board has connected.
    std::array<std::uint8_t, 2> relays() { return simulator.analogInstruments().relays(); }
};

// The colour of row r's first box, away from its label.
plat::ColorRef rowColour(const QImage& img, int row) {
    const QRgb c = img.pixel(1, PairStrip::kTop + row * PairStrip::kRowHeight + 7);
    return plat::rgb(qRed(c), qGreen(c), qBlue(c));
}

} // namespace

TEST_F(PairModelOnSimulator, PanelPairsAndStripTapsReachTheAnalogBoardAndTheStripShowsIt) {
    ASSERT_TRUE(app.initInstance("", startup));
    EXPECT_NE(dynamic_cast<DevicePairModel*>(PairSelectionModel::current()), nullptr)
        << "installed before the main screen exists";
    MainScreen& main = app.frame()->mainScreen();
    ASSERT_TRUE(guitest::pumpUntil([&] { return main.startupCompleted(); }, 60000)) << startup.getLog();
    ASSERT_NE(main.currentScreen(), nullptr);
    EXPECT_EQ(main.currentScreen()->getName(), "Manual_DMM");
    // The default board reaches the shield lead; the stored results label their rows for it.
    EXPECT_EQ(Device::instance().wirePairs.getPlusHW(), 1u);
    EXPECT_TRUE(jobdb::PairLabels::plusHW());
    EXPECT_EQ(boardPair(), (std::pair<int, int>{0, 0})) << "the start-up opens the input matrix";

    // The pairs strip on the current screen, as a test screen places it (the DMM screen has its own).
    TestScreenBase& screen = *main.currentScreen();
    PairsStrip& strip = screen.pairsStrip();
    if (!strip.exists()) {
        ASSERT_TRUE(strip.create(plat::WS_CHILD | plat::WS_VISIBLE, plat::Rect::fromXywh(4, 4, 40, 510),
                                 &screen, 1051));
    }
    strip.attachObservers();
    const int row45 = WireMap::pairOfPositions(3, 4);
    const int row36 = WireMap::pairOfPositions(2, 5);
    EXPECT_EQ(rowColour(strip.grabImage(), row45), PairStrip::kNormal.brush);

    // WM_APP+15 from the connection panel: primary << 8 | secondary, to the current screen's selectPair.
    plat::postMessage(plat::mainWindow(), plat::WM_APP_PAIR, 0, (4 << 8) | 5);
    ASSERT_TRUE(guitest::pumpUntil([&] { return boardPair() == std::pair<int, int>{4, 5}; }, 5000));
    EXPECT_EQ(relays(), (std::array<std::uint8_t, 2>{4, 5})) << "the board's relay matrix";
    guitest::pumpFor(50);
    QImage img = strip.grabImage();
    img.save(QString::fromStdString(guitest::outPath("pairmodel-strip-4-5.png")));
    EXPECT_EQ(rowColour(img, row45), PairStrip::kSelected.brush);
    EXPECT_TRUE(PairsStrip::isSelected(*PairSelectionModel::current(), 4, 5));

    // A tap on the strip's row of 3-6: WM_APP+6 to the screen, which writes the pair with 5 tries.
    const int y = PairStrip::kTop + row36 * PairStrip::kRowHeight + 7;
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(7, y), QPointF(7, y), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(strip.widget(), &press);
    ASSERT_TRUE(guitest::pumpUntil([&] { return boardPair() == std::pair<int, int>{3, 6}; }, 5000))
        << "sent along the line of board work";
    EXPECT_EQ(relays(), (std::array<std::uint8_t, 2>{3, 6}));
    guitest::pumpFor(50);
    img = strip.grabImage();
    EXPECT_EQ(rowColour(img, row36), PairStrip::kSelected.brush);
    EXPECT_EQ(rowColour(img, row45), PairStrip::kNormal.brush);

    // While a test runs a tap on 4-5 leaves the board's pair alone.
    ShellSettings::instance().testRunning.set(1, 0);
    const int y45 = PairStrip::kTop + row45 * PairStrip::kRowHeight + 7;
    QMouseEvent press45(QEvent::MouseButtonPress, QPointF(7, y45), QPointF(7, y45), Qt::LeftButton,
                        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(strip.widget(), &press45);
    ShellSettings::instance().testRunning.set(0, 0);
    ASSERT_TRUE(guitest::pumpUntil([] { return BoardScheduler::instance().idle(); }, 60000));
    EXPECT_EQ(relays(), (std::array<std::uint8_t, 2>{3, 6}));
    EXPECT_EQ(boardPair(), (std::pair<int, int>{3, 6}));

    EXPECT_TRUE(main.requestExit());
    app.exitInstance();
    EXPECT_EQ(PairSelectionModel::current(), nullptr) << "removed at exit";
}
