// The device's pair model as the strips see it: the selection, the wire map and the balanced pairs of
// a device object (its links are never opened), and the shell's lead choices and test-running value.

#include "tests/ui/TestTemplates.h"
#include "tests/ui/UiTestSupport.h"

#include "core/model/EventIds.h"
#include "core/startup/Device.h"
#include "ui/DevicePairModel.h"
#include "ui/DlgBase.h"
#include "ui/LeadStrip.h"
#include "ui/PairsStrip.h"
#include "ui/ShellSettings.h"

namespace {

class DevicePairModelTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        ShellSettings& s = ShellSettings::instance();
        s.testRunning.set(0, 0);
        s.shieldWireChoice.set(0, 0);
        s.earthWireChoice.set(2, 0);
    }
    void TearDown() override {
        PairSelectionModel::install(nullptr);
        ShellSettings::instance().testRunning.set(0, 0);
        UiTest::TearDown();
    }
    SmcComm smcLink;
    AnalogPbxComm analogPbxLink;
    Device device{smcLink, analogPbxLink};
    DevicePairModel model{device};
};

class StripHost : public DlgBase {
public:
    StripHost() : DlgBase(testtemplates::kWithTitle, nullptr) { testtemplates::registerAll(); }
};

// The colour of row r's first box, away from its label.
plat::ColorRef rowColour(const QImage& img, int row) {
    const QRgb c = img.pixel(1, PairStrip::kTop + row * PairStrip::kRowHeight + 7);
    return plat::rgb(qRed(c), qGreen(c), qBlue(c));
}

} // namespace

TEST_F(DevicePairModelTest, ReadsAndWritesTheDevicesSelectionAndTheShellsValues) {
    device.wirePairs.setPair(4, 5, 0);
    device.wirePairs.setPendingPair(6, 7);
    device.wirePairs.setPlusHW(1);
    std::uint8_t p = 0, s = 0;
    model.getPair(p, s);
    EXPECT_EQ(std::make_pair(p, s), (std::pair<std::uint8_t, std::uint8_t>{4, 5}));
    EXPECT_FALSE(model.getPendingPair(p, s));
    EXPECT_EQ(std::make_pair(p, s), (std::pair<std::uint8_t, std::uint8_t>{6, 7}));
    device.wirePairs.setPendingFlag(true);
    EXPECT_TRUE(model.getPendingPair(p, s));
    EXPECT_TRUE(PairsStrip::isSelected(model, 6, 7)) << "the pending pair shows while its flag is 1";
    EXPECT_EQ(model.plusHW(), 1u);

    Count selection;
    device.wirePairs.attach(&selection, EventId::WirePairSelection, 0);
    model.setPairMode(2, true);
    model.setPairMode(3, true); // not a mode: nothing changes, nobody hears
    EXPECT_EQ(model.getPairMode(), 2);
    std::uint8_t mode = 0, count = 0;
    device.wirePairs.getPairMode(mode, count);
    EXPECT_EQ(count, 8);
    EXPECT_EQ(selection.calls, 1);
    model.setPairMode(0, false);
    EXPECT_EQ(selection.calls, 1);
    device.wirePairs.detach(&selection);

    // The lead strips' states are the operator's "Wires To Test" choices: shield for lead 12 (mode 1),
    // earth for lead 11 (mode 2).
    ShellSettings::instance().shieldWireChoice.set(1, 0);
    ShellSettings::instance().earthWireChoice.set(0, 0);
    EXPECT_EQ(model.leadState(1), 1);
    EXPECT_EQ(model.leadState(2), 0);
    EXPECT_EQ(model.leadState(0), 2);
    EXPECT_FALSE(model.testRunning());
    ShellSettings::instance().testRunning.set(1, 0);
    EXPECT_TRUE(model.testRunning());

    EXPECT_EQ(&model.wirePairSelection(), static_cast<Observable*>(&device.wirePairs));
    EXPECT_EQ(&model.balancedPairs(), static_cast<Observable*>(&device.balancedPairs));
    EXPECT_EQ(&model.wireMap(), static_cast<Observable*>(&device.wireMap));
}

TEST_F(DevicePairModelTest, WirePairsFollowTheOperatorsOrderInEveryPairMode) {
    std::uint8_t a = 0, b = 0;
    ASSERT_TRUE(model.pairToWires(27, a, b));
    EXPECT_EQ(std::make_pair(a, b), (std::pair<std::uint8_t, std::uint8_t>{7, 8}));
    EXPECT_EQ(model.wireOrder(), PairSelectionModel::kDefaultWireOrder);
    ASSERT_EQ(device.wireMap.swapPositions(0, 7, 0), 1);
    EXPECT_NE(model.wireOrder(), PairSelectionModel::kDefaultWireOrder);
    ASSERT_TRUE(model.pairToWires(0, a, b));
    EXPECT_EQ(std::make_pair(a, b), (std::pair<std::uint8_t, std::uint8_t>{8, 2}));
    // A pair strip shows wire pairs also while a lead mode is current (the wire map itself would give
    // wire 8 against lead 12 here).
    device.wirePairs.setPlusHW(1);
    model.setPairMode(1, false);
    ASSERT_TRUE(model.pairToWires(0, a, b));
    EXPECT_EQ(std::make_pair(a, b), (std::pair<std::uint8_t, std::uint8_t>{8, 2}));
    EXPECT_FALSE(model.pairToWires(28, a, b));
    EXPECT_FALSE(model.pairToWires(-1, a, b));
    EXPECT_EQ(model.wireAtPosition(0), 8);
    EXPECT_EQ(model.wireAtPosition(7), 1);
    EXPECT_EQ(model.wireAtPosition(8), 0);
    // With another order the reversed form of the selection counts as selected too.
    device.wirePairs.setPair(2, 8, 0);
    EXPECT_TRUE(PairsStrip::isSelected(model, 8, 2));

    // Availability: the wire map's bits, and the lead of the current mode with PlusHW.
    Count map;
    device.wireMap.attach(&map, EventId::WireMap, 0);
    model.setAvailableWires(0xFE, true);
    EXPECT_EQ(map.calls, 1);
    device.wireMap.detach(&map);
    EXPECT_FALSE(model.isWireAvailable(1));
    EXPECT_TRUE(model.isWireAvailable(2));
    EXPECT_TRUE(model.isWireAvailable(12));
    EXPECT_FALSE(model.isWireAvailable(11));
    model.setPairMode(0, false);
    EXPECT_FALSE(model.isWireAvailable(12));
}

TEST_F(DevicePairModelTest, BalancedPairsMatchInEitherOrder) {
    ASSERT_EQ(device.balancedPairs.add(6, 3, 0, 0), 1);
    ASSERT_EQ(device.balancedPairs.add(4, 5, 0, 0), 1);
    EXPECT_TRUE(model.isBalancedPair(3, 6));
    EXPECT_TRUE(model.isBalancedPair(6, 3));
    EXPECT_TRUE(model.isBalancedPair(5, 4));
    EXPECT_FALSE(model.isBalancedPair(3, 4));
    EXPECT_FALSE(model.isBalancedPair(0, 0));
    ASSERT_EQ(device.balancedPairs.remove(3, 6, 0), 1);
    EXPECT_FALSE(model.isBalancedPair(3, 6));
    EXPECT_TRUE(model.isBalancedPair(4, 5));
}

// The shield strip over the real model: a row is selected for the shield choice "Selected Wire", for
// "All Available Wires" only while a test runs, and never for "None"; a tap needs "Selected Wire".
TEST_F(DevicePairModelTest, TheShieldStripFollowsTheShieldChoice) {
    PairSelectionModel::install(&model);
    device.wirePairs.setPlusHW(1);
    device.wirePairs.setLimits(11, 12);
    device.wirePairs.setPair(3, 12, 0);
    StripHost host;
    ASSERT_TRUE(host.create());
    LeadStrip strip(12);
    ASSERT_TRUE(
        strip.create(plat::WS_CHILD | plat::WS_VISIBLE, plat::Rect::fromXywh(0, 0, 40, 150), &host, 1401));
    struct Case {
        std::uint8_t choice;
        bool running;
        bool selected;
    };
    for (const Case c :
         {Case{1, false, true}, Case{0, false, false}, Case{0, true, true}, Case{2, true, false}}) {
        ShellSettings::instance().shieldWireChoice.set(c.choice, 0);
        ShellSettings::instance().testRunning.set(c.running ? 1 : 0, 0);
        const QImage img = strip.grabImage();
        EXPECT_EQ(rowColour(img, 2), c.selected ? PairStrip::kSelected.brush : PairStrip::kNormal.brush)
            << "choice " << int(c.choice) << (c.running ? " running" : "");
        EXPECT_EQ(rowColour(img, 3), PairStrip::kNormal.brush);
    }
    strip.destroyWindow();
}
