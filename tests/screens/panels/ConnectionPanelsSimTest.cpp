// The connection panels over the in-process simulator: a click on a cell connects the pair it asks for
// on the simulated relay matrix and the cells follow the pair the board reports; a refused click sends
// nothing; "Mod8" and "Banana" connect their pairs or explain why not. The main window here does what
// the main screen does with the panels' requests. Screens are saved as PNG files.

#include "tests/screens/panels/PanelSimFixture.h"

#include "core/wires/BalancedPairs.h"
#include "platform/base/DeviceFileSystem.h"
#include "screens/panels/PairEditSelection.h"
#include "screens/panels/PanelConnection.h"
#include "screens/panels/PanelDefineConnection.h"
#include "screens/panels/PanelWireOrder.h"
#include "ui/ShellSettings.h"

#include "core/boards/analog/WirePairSelection.h"
#include "core/model/EventIds.h"
#include "platform/gui/GuiMessages.h"
#include "platform/gui/ScriptedModalRunner.h"
#include "ui/DlgMessageOK.h"

#include <QAbstractButton>
#include <QComboBox>

#include <array>
#include <vector>

namespace {

// Connects the posted pairs, applies the posted wire masks and records the panels asked for.
struct ConnectingMain : dialogs_test::DispatchingMainWindow {
    std::vector<plat::LParam> pairs, masks, panels;
    plat::LResult windowProc(std::uint32_t message, plat::WParam w, plat::LParam l) override {
        Device& d = Device::instance();
        if (message == plat::WM_APP_PAIR) {
            pairs.push_back(l);
            d.wirePairs.write(static_cast<std::uint8_t>(l >> 8), static_cast<std::uint8_t>(l & 0xFF), 5,
                              nullptr);
            return 0;
        }
        if (message == plat::WM_APP_WIRE_MASK) {
            masks.push_back(l);
            d.wireMap.setAvailableWires(static_cast<std::uint8_t>(l), 1);
            return 0;
        }
        if (message == plat::WM_APP_SHOW) {
            panels.push_back(l);
            return 0;
        }
        return dialogs_test::DispatchingMainWindow::windowProc(message, w, l);
    }
};

using Look = PinCellCtrl::Look;

class ConnectionPanelsSim : public panels_test::PanelSim<ConnectingMain> {
protected:
    void SetUp() override {
        PanelSim::SetUp();
        keep();
        device().wirePairs.setPlusHW(0);
        device().wirePairs.setLimits(11, 11);
        device().wirePairs.setPairMode(0, 1);
        device().wireMap.setAvailableWires(0xFF, 1);
        device().wireMap.resetOrder(1);
        ShellSettings::instance().testRunning.set(0, 1);
        clearBalancedPairs();
    }
    // The wiring this fixture changes goes back as the test found it, for the next test of the program.
    void TearDown() override {
        WirePairSelection& pairs = device().wirePairs;
        pairs.setPlusHW(kept.plusHW);
        pairs.setLimits(kept.limits[0], kept.limits[1]);
        pairs.setPairMode(kept.pairMode, 1);
        pairs.setPair(kept.pair[0], kept.pair[1], 1);
        device().wireMap.set(kept.wires, 1);
        ShellSettings::instance().testRunning.set(kept.running, 1);
        clearBalancedPairs();
        for (int k = 0; k < kept.balanced; ++k)
            device().balancedPairs.add(kept.balancedA[k], kept.balancedB[k], kept.balancedFlags[k], 1);
        PanelSim::TearDown();
    }
    void keep() {
        WirePairSelection& pairs = device().wirePairs;
        kept.plusHW = pairs.getPlusHW();
        pairs.getLimits(kept.limits[0], kept.limits[1]);
        std::uint8_t count = 0;
        pairs.getPairMode(kept.pairMode, count);
        pairs.getPair(kept.pair[0], kept.pair[1]);
        kept.wires = device().wireMap.get();
        kept.running = ShellSettings::instance().testRunning.get();
        device().balancedPairs.getAll(&kept.balanced, kept.balancedA, kept.balancedB, kept.balancedFlags);
    }
    void clearBalancedPairs() {
        int n = 0;
        std::uint8_t a[4], b[4];
        device().balancedPairs.getAll(&n, a, b, nullptr);
        for (int k = 0; k < n; ++k)
            device().balancedPairs.remove(a[k], b[k], 1);
    }
    // The balanced pairs a program started now would find.
    static std::vector<std::pair<int, int>> savedPairs() {
        BalancedPairs restarted;
        std::vector<std::pair<int, int>> out;
        if (!restarted.load()) return out;
        int n = 0;
        std::uint8_t a[4], b[4];
        restarted.getAll(&n, a, b, nullptr);
        for (int k = 0; k < n; ++k)
            out.emplace_back(a[k], b[k]);
        return out;
    }
    static void click(plat::Window& c) {
        if (auto* b = qobject_cast<QAbstractButton*>(c.widget()))
            b->click();
        else
            c.onLButtonDown({2, 2});
        guitest::pumpFor(10);
    }
    // The board's pair, as wires.
    std::array<std::uint8_t, 2> boardPair() {
        auto r = sim.analogInstruments().relays();
        WirePairSelection::fromRelay(r[0], r[1]);
        return r;
    }
    // The cells of the Connection panel that show a wire in each column.
    static PinCellCtrl* primaryCell(PanelConnection& panel, std::uint8_t w) {
        if (w >= 1 && w <= 8) return &panel.pin(w, true);
        return w == 9    ? &panel.red()
               : w == 10 ? &panel.blackPrimary()
               : w == 0  ? &panel.openPrimary()
                         : nullptr;
    }
    static PinCellCtrl* secondaryCell(PanelConnection& panel, std::uint8_t w) {
        if (w >= 1 && w <= 8) return &panel.pin(w, false);
        switch (w) {
        case 0:
            return &panel.openSecondary();
        case 10:
            return &panel.blackSecondary();
        case 11:
            return &panel.green();
        case 12:
            return &panel.shield();
        default:
            return nullptr;
        }
    }
    // The board and the model hold the pair, and the panel (when one is shown) has drawn it: its
    // notification comes through the main window after the board's reply.
    bool connected(std::uint8_t p, std::uint8_t s) {
        return guitest::pumpUntil([&] {
            std::uint8_t a = 0, b = 0;
            device().wirePairs.getPair(a, b);
            if (boardPair() != std::array<std::uint8_t, 2>{p, s} || a != p || b != s) return false;
            if (!shown) return true;
            PinCellCtrl* first = primaryCell(*shown, p);
            PinCellCtrl* second = secondaryCell(*shown, s);
            return first && second && first->look() == Look::Selected && second->look() == Look::Selected;
        });
    }
    template <typename T> static bool arrives(const std::vector<T>& got, const std::vector<T>& want) {
        return guitest::pumpUntil([&] { return got == want; });
    }
    // The connection panel made, shown and followed by connected().
    void showConnections(PanelConnection& panel) {
        shown = &panel;
        ASSERT_TRUE(panel.create());
        panel.reset();
        panel.show();
        guitest::pumpFor(30);
    }
    PanelConnection* shown = nullptr;

private:
    struct {
        std::uint32_t plusHW = 0;
        std::uint8_t limits[2] = {}, pairMode = 0, pair[2] = {};
        std::int32_t wires = 0;
        int running = 0, balanced = 0;
        std::uint8_t balancedA[BalancedPairs::kEntries] = {}, balancedB[BalancedPairs::kEntries] = {},
                     balancedFlags[BalancedPairs::kEntries] = {};
    } kept;
};

TEST_F(ConnectionPanelsSim, ClicksConnectTheirPairAndTheCellsFollowTheBoard) {
    ASSERT_EQ(device().wirePairs.write(5, 3, 5, nullptr), 1);
    PanelConnection panel(&main);
    showConnections(panel);
    if (HasFatalFailure()) return;
    EXPECT_EQ(panel.pin(5, true).look(), Look::Selected);
    EXPECT_EQ(panel.pin(3, false).look(), Look::Selected);
    EXPECT_EQ(panel.pin(3, true).look(), Look::Normal);
    EXPECT_TRUE(panel.mod8().getCheck());
    EXPECT_EQ(panel.shield().look(), Look::Grey); // no PlusHW

    // Black as primary brings Green with it: the banana pair.
    click(panel.blackPrimary());
    ASSERT_TRUE(connected(10, 11));
    EXPECT_EQ(panel.blackPrimary().look(), Look::Selected);
    EXPECT_EQ(panel.green().look(), Look::Selected);
    EXPECT_EQ(panel.pin(5, true).look(), Look::Normal);
    EXPECT_EQ(panel.pin(3, false).look(), Look::Normal);
    EXPECT_TRUE(panel.banana().getCheck());
    EXPECT_FALSE(panel.mod8().getCheck());

    // A pin under Black clears the primary; a pin as primary against Black clears the secondary.
    click(panel.pin(4, false));
    ASSERT_TRUE(connected(0, 4));
    EXPECT_EQ(panel.openPrimary().look(), Look::Selected);
    click(panel.blackSecondary());
    ASSERT_TRUE(connected(0, 10));
    click(panel.pin(2, true));
    ASSERT_TRUE(connected(2, 0));
    EXPECT_EQ(panel.openSecondary().look(), Look::Selected);

    // A wire made unavailable greys its pins; the selected one keeps its highlight.
    device().wireMap.setAvailableWires(0xFF & ~(1u << 5) & ~(1u << 1), 1);
    ASSERT_TRUE(guitest::pumpUntil([&] { return panel.pin(6, false).look() == Look::Grey; }));
    EXPECT_EQ(panel.pin(6, true).look(), Look::Grey);
    EXPECT_EQ(panel.pin(2, true).look(), Look::Selected);
    click(panel.pin(7, false));
    ASSERT_TRUE(connected(2, 7));
    click(panel.pin(8, true));
    ASSERT_TRUE(connected(8, 7));
    EXPECT_EQ(panel.pin(2, true).look(), Look::Grey);

    // Without the shield hardware the greyed "S" connects nothing; in pair mode 1 neither clicks nor
    // "Banana" send anything.
    const std::size_t sent = main.pairs.size();
    click(panel.shield());
    device().wirePairs.setPairMode(1, 1);
    click(panel.pin(8, true));
    click(panel.green());
    click(panel.banana());
    EXPECT_EQ(main.pairs.size(), sent);
    EXPECT_FALSE(panel.banana().getCheck());
    EXPECT_TRUE(panel.mod8().getCheck());
    device().wirePairs.setPairMode(0, 1);

    // "Define" asks for the Define Connection panel.
    click(panel.defineButton());
    EXPECT_TRUE(arrives(main.panels, std::vector<plat::LParam>{207}));
    panel.grabImage().save(QString::fromStdString(outDir() + "/panel_connection.png"));
}

TEST_F(ConnectionPanelsSim, ShieldPairsWithTheShieldHardware) {
    device().wirePairs.setPlusHW(1);
    device().wirePairs.setLimits(11, 12);
    device().wirePairs.setPairMode(1, 1);
    ASSERT_EQ(device().wirePairs.write(5, 12, 5, nullptr), 1);
    PanelConnection panel(&main);
    showConnections(panel);
    if (HasFatalFailure()) return;
    EXPECT_EQ(panel.shield().look(), Look::Selected);
    EXPECT_TRUE(panel.mod8().getCheck());

    // Black as primary would become Black against Green and leave the shield: nothing is sent.
    const std::size_t sent = main.pairs.size();
    click(panel.blackPrimary());
    click(panel.pin(2, false));
    EXPECT_EQ(main.pairs.size(), sent);
    click(panel.pin(3, true));
    ASSERT_TRUE(connected(3, 12));
    EXPECT_EQ(panel.pin(3, true).look(), Look::Selected);
    EXPECT_EQ(panel.shield().look(), Look::Selected);
    panel.grabImage().save(QString::fromStdString(outDir() + "/panel_connection_shield.png"));

    // Pair mode 0: the shield is greyed and refused as secondary.
    device().wirePairs.setPairMode(0, 1);
    ASSERT_TRUE(guitest::pumpUntil([&] { return panel.shield().look() == Look::Grey; }));
}

TEST_F(ConnectionPanelsSim, Mod8AndBananaButtons) {
    ASSERT_EQ(device().wirePairs.write(1, 2, 5, nullptr), 1);
    PanelConnection panel(&main);
    showConnections(panel);
    if (HasFatalFailure()) return;

    click(panel.banana());
    ASSERT_TRUE(connected(9, 10));
    EXPECT_TRUE(panel.bananaMode());
    EXPECT_EQ(panel.red().look(), Look::Selected);
    EXPECT_EQ(panel.blackSecondary().look(), Look::Selected);

    // Wire 4 comes first and finds its telephone partner.
    click(panel.mod8());
    ASSERT_TRUE(connected(4, 5));
    EXPECT_TRUE(panel.mod8().getCheck());
    EXPECT_FALSE(panel.bananaMode());

    // Wire 4 gone: its search falls back to the first pair of available wires.
    device().wireMap.setAvailableWires(0xFF & ~(1u << 3), 1);
    click(panel.banana());
    ASSERT_TRUE(connected(9, 10));
    click(panel.mod8());
    ASSERT_TRUE(connected(1, 2));

    // No wire at all: the message, and "Banana" comes back while the posts were connected.
    click(panel.banana());
    ASSERT_TRUE(connected(9, 10));
    device().wireMap.setAvailableWires(0, 1);
    plat::ScriptedModalRunner runner;
    std::string told;
    runner.push([&](plat::Dialog& d) {
        told = static_cast<DlgMessageOK&>(d).text();
        return plat::IDOK;
    });
    const std::size_t sent = main.pairs.size();
    click(panel.mod8());
    EXPECT_EQ(told, PanelConnection::kMod8Error);
    EXPECT_EQ(main.pairs.size(), sent);
    EXPECT_FALSE(panel.mod8().getCheck());
    EXPECT_TRUE(panel.banana().getCheck());
}

TEST_F(ConnectionPanelsSim, DefineConnectionEditsBalancedPairsThatOutliveTheProgram) {
    PairEditSelection& c = PairEditSelection::instance();
    PanelDefineConnection panel(&main);
    ASSERT_TRUE(panel.create());
    panel.reset();
    panel.show();
    guitest::pumpFor(30);
    EXPECT_FALSE(panel.addButton().isEnabled());
    EXPECT_FALSE(panel.delButton().isEnabled());
    EXPECT_FALSE(panel.rowFirstCell(0).isVisible());

    // "Add" waits for both wires; a wire cannot be its own partner.
    click(panel.firstCell(1));
    EXPECT_EQ(c.wireA.get(), 1);
    EXPECT_EQ(panel.firstCell(1).look(), Look::Selected);
    EXPECT_EQ(panel.secondCell(1).look(), Look::Grey);
    EXPECT_FALSE(panel.addButton().isEnabled());
    click(panel.secondCell(1));
    EXPECT_EQ(c.wireB.get(), 0);
    click(panel.secondCell(2));
    EXPECT_EQ(c.wireB.get(), 2);
    EXPECT_TRUE(panel.addButton().isEnabled());
    click(panel.addButton());
    EXPECT_EQ(savedPairs(), (std::vector<std::pair<int, int>>{{1, 2}}));
    std::vector<std::uint8_t> file;
    ASSERT_TRUE(plat::DeviceFileSystem::current()->readFile(BalancedPairs::kPairsFile, file).ok());
    EXPECT_EQ(file.size(), BalancedPairs::kImageSize);
    EXPECT_EQ(c.wireA.get(), 0);
    EXPECT_FALSE(panel.addButton().isEnabled());
    EXPECT_TRUE(panel.rowFirstCell(0).isVisible());
    EXPECT_EQ(panel.rowFirstCell(0).wire(), 1);
    EXPECT_EQ(panel.rowSecondCell(0).wire(), 2);
    EXPECT_EQ(panel.firstCell(2).look(), Look::Grey); // in a balanced pair: not offered
    click(panel.firstCell(2));
    EXPECT_EQ(c.wireA.get(), 0);

    click(panel.firstCell(4));
    click(panel.secondCell(5));
    click(panel.addButton());
    EXPECT_EQ(savedPairs(), (std::vector<std::pair<int, int>>{{1, 2}, {4, 5}}));

    // Choosing a row clears the wires; "Del" takes the row out, and the file follows.
    click(panel.firstCell(3));
    click(panel.rowSecondCell(0));
    EXPECT_EQ(c.wireA.get(), 0);
    EXPECT_EQ(c.row.get(), 1);
    EXPECT_TRUE(panel.delButton().isEnabled());
    EXPECT_EQ(panel.rowFirstCell(0).look(), Look::Selected);
    click(panel.delButton());
    EXPECT_EQ(savedPairs(), (std::vector<std::pair<int, int>>{{4, 5}}));
    EXPECT_EQ(panel.rowFirstCell(0).wire(), 4);
    EXPECT_FALSE(panel.rowFirstCell(1).isVisible());
    EXPECT_FALSE(panel.delButton().isEnabled());

    // The program started again: the device loads the saved pair and the panel shows it.
    clearBalancedPairs();
    ASSERT_EQ(device().balancedPairs.load(), 1);
    device().balancedPairs.notify(0);
    EXPECT_TRUE(panel.rowFirstCell(0).isVisible());
    EXPECT_EQ(panel.rowSecondCell(0).wire(), 5);

    // An available cell asks the main window for the new wire mask.
    click(panel.availableCell(3));
    ASSERT_TRUE(arrives(main.masks, std::vector<plat::LParam>{0xFB}));
    ASSERT_TRUE(guitest::pumpUntil([&] { return panel.availableCell(3).look() == Look::Grey; }));
    EXPECT_EQ(panel.firstCell(3).look(), Look::Grey);
    click(panel.firstCell(3));
    EXPECT_EQ(c.wireA.get(), 0);

    click(panel.firstCell(1));
    click(panel.rowFirstCell(0));
    click(panel.firstCell(6));
    panel.grabImage().save(QString::fromStdString(outDir() + "/panel_define_connection.png"));

    // A test starting clears the choices, and the cells take no click while it runs.
    ShellSettings::instance().testRunning.set(1, 1);
    ASSERT_TRUE(guitest::pumpUntil([&] { return c.wireA.get() == 0; }));
    click(panel.firstCell(7));
    click(panel.availableCell(1));
    EXPECT_EQ(c.wireA.get(), 0);
    EXPECT_EQ(main.masks.size(), 1u);
    ShellSettings::instance().testRunning.set(0, 1);

    click(panel.connectionsButton());
    EXPECT_TRUE(arrives(main.panels, std::vector<plat::LParam>{145}));
}

// The wires the positions show, position 0 first.
std::string shownOrder(PanelWireOrder& panel) {
    std::string s;
    for (int p = 0; p < 8; ++p)
        s += (p ? " " : "") + std::to_string(panel.position(p).wire());
    return s;
}

TEST_F(ConnectionPanelsSim, WireOrderMovesPositionsAndChoosesStandardOrders) {
    PanelWireOrder panel(&main);
    ASSERT_TRUE(panel.create());
    panel.reset();
    panel.show();
    guitest::pumpFor(30);
    EXPECT_EQ(shownOrder(panel), "1 2 3 4 5 6 7 8");
    EXPECT_FALSE(panel.defaultButton().isEnabled());
    EXPECT_FALSE(panel.upButton().isEnabled());
    EXPECT_EQ(panel.orderCombo().getCurSel(), 0);

    // Position 2 up twice: wire 3 counted first; the selection moves with it and stops "Up" at the top.
    click(panel.position(2));
    EXPECT_EQ(panel.position(2).look(), Look::Selected);
    EXPECT_TRUE(panel.upButton().isEnabled());
    click(panel.upButton());
    click(panel.upButton());
    EXPECT_EQ(panel.selectedPosition(), 0);
    EXPECT_EQ(panel.position(0).look(), Look::Selected);
    EXPECT_EQ(panel.position(2).look(), Look::Normal);
    EXPECT_FALSE(panel.upButton().isEnabled());
    EXPECT_TRUE(panel.downButton().isEnabled());
    EXPECT_EQ(device().wireMap.getOrder(), 0x76543102u);
    ASSERT_TRUE(guitest::pumpUntil([&] { return shownOrder(panel) == "3 1 2 4 5 6 7 8"; }));
    EXPECT_EQ(panel.orderCombo().getCurSel(), -1); // none of the five
    EXPECT_TRUE(panel.defaultButton().isEnabled());
    click(panel.position(7));
    EXPECT_FALSE(panel.downButton().isEnabled());

    // A standard order from the combo box clears the selection.
    static_cast<QComboBox*>(panel.orderCombo().widget())->activated(1);
    guitest::pumpFor(10);
    EXPECT_EQ(device().wireMap.getOrder(), 0x76105243u);
    EXPECT_EQ(shownOrder(panel), "4 5 3 6 1 2 7 8");
    EXPECT_EQ(panel.selectedPosition(), -1);
    EXPECT_FALSE(panel.upButton().isEnabled());
    click(panel.position(4));
    panel.grabImage().save(QString::fromStdString(outDir() + "/panel_wire_order.png"));

    // While a test runs nothing can change.
    ShellSettings::instance().testRunning.set(1, 1);
    ASSERT_TRUE(guitest::pumpUntil([&] { return !panel.orderCombo().isEnabled(); }));
    EXPECT_FALSE(panel.position(0).isEnabled());
    EXPECT_FALSE(panel.upButton().isEnabled());
    EXPECT_FALSE(panel.downButton().isEnabled());
    EXPECT_FALSE(panel.defaultButton().isEnabled());
    click(panel.position(0));
    EXPECT_EQ(panel.selectedPosition(), 4);
    ShellSettings::instance().testRunning.set(0, 1);
    ASSERT_TRUE(guitest::pumpUntil([&] { return panel.orderCombo().isEnabled(); }));

    click(panel.defaultButton());
    EXPECT_EQ(device().wireMap.getOrder(), 0x76543210u);
    EXPECT_EQ(panel.selectedPosition(), -1);
    ASSERT_TRUE(guitest::pumpUntil([&] { return panel.orderCombo().getCurSel() == 0; }));
    EXPECT_FALSE(panel.defaultButton().isEnabled());

    click(panel.defineButton());
    EXPECT_TRUE(arrives(main.panels, std::vector<plat::LParam>{207}));
}

} // namespace
