/*
 * Drives the platform's report-style list and edit controls inside a dialog built from template
 * 7002, which is registered before any test runs. ListProbe records every command, notification
 * and WM_CHAR the dialog receives, so each test can compare what the controls reported with how
 * they were driven. The first test checks that selecting and deleting rows from code stay silent,
 * while synthetic taps and arrow keys notify. The second sends WM_CHAR straight to two edit boxes
 * and checks the text and the change commands that result.
 */
#include "tests/platform/gui/GuiTestApp.h"

#include "platform/gui/Dialog.h"
#include "platform/gui/DialogTemplate.h"
#include "platform/gui/EditControl.h"
#include "platform/gui/GuiMessages.h"
#include "platform/gui/ReportList.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTreeWidget>

#include <tuple>
#include <vector>

using guitest::GuiTest;
using plat::DialogItem;
using plat::ItemKind;

namespace {

using guitest::kVis;
// Item 120 is the report list; 121 is a plain edit and 122 a read-only edit.
constexpr DialogItem kListItems[] = {
    {120, ItemKind::ListView, "", 4, 4, 120, 60, kVis | plat::LVS_REPORT},
    {121, ItemKind::Edit, "", 4, 70, 120, 14, kVis},
    {122, ItemKind::Edit, "", 4, 88, 120, 14, kVis | plat::ES_READONLY},
};
constexpr plat::DialogTemplate kListTemplates[] = {{7002, 0, 0, 130, 110, plat::DS_CENTER, kListItems}};

// The constructor runs during static initialisation of this file, before main, so template 7002
// exists before any ListProbe is built.
struct ListTemplatesAdded {
    ListTemplatesAdded() { plat::DialogTemplates::add(kListTemplates); }
};
const ListTemplatesAdded listTemplatesAdded;

// Records what the controls tell it, and the characters that reach it.
class ListProbe : public plat::Dialog {
public:
    ListProbe() : plat::Dialog(7002, nullptr) {}
    void onCommand(int id, int code) override { commands.push_back({id, code}); }
    void onNotify(int id, int code, plat::LParam extra) override { notifies.push_back({id, code, extra}); }
    // The character code arrives in wParam; it is recorded before the base handler runs, so
    // default processing still happens.
    plat::LResult windowProc(std::uint32_t message, plat::WParam w, plat::LParam l) override {
        if (message == plat::WM_CHAR) chars.push_back(static_cast<int>(w));
        return plat::Dialog::windowProc(message, w, l);
    }
    std::vector<std::pair<int, int>> commands;
    std::vector<std::tuple<int, int, plat::LParam>> notifies;
    std::vector<int> chars;
};

// The event goes straight to the widget without the window system. Press and double-click carry
// the left button in the buttons state and release carries none, as Qt reports after a real
// release.
void mouse(QWidget* w, QEvent::Type type, QPoint at) {
    QMouseEvent e(type, at, w->mapToGlobal(at), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Only a key press is sent. Printable keys pass their character in text; navigation keys leave it
// empty.
void key(QWidget* w, int qtKey, const QString& text = {}) {
    QKeyEvent e(QEvent::KeyPress, qtKey, Qt::NoModifier, text);
    QApplication::sendEvent(w, &e);
}

} // namespace

TEST_F(GuiTest, ReportListReportsOnlyWhatTheOperatorDid) {
    ListProbe d;
    ASSERT_TRUE(d.create());
    auto* list = dynamic_cast<plat::ReportList*>(d.item(120));
    ASSERT_TRUE(list);
    auto* tree = dynamic_cast<QTreeWidget*>(list->widget());
    // A zero-width untitled column 0 ends up hidden, as checked below, so the visible text goes in
    // column 1.
    list->insertColumn(0, "", 0);
    list->insertColumn(1, "Name", 90);
    EXPECT_TRUE(tree->isColumnHidden(0));
    EXPECT_EQ(tree->columnWidth(1), 90);
    for (int i = 0; i < 3; ++i) {
        list->insertItem(i, "");
        list->setItemText(i, 1, "row " + std::to_string(i));
        // Row i holds data 10 + i, so row 2's 12 identifies it after the deletion below shifts it
        // up.
        list->setItemData(i, 10 + i);
    }
    list->setSelectedRow(2);
    EXPECT_EQ(list->getSelectedRow(), 2);
    list->setSelectedRow(-1);
    EXPECT_EQ(list->getSelectedRow(), -1);
    EXPECT_TRUE(d.notifies.empty());

    // A tap selects (LVN_ITEMCHANGED with the row) and clicks; a double tap says so.
    const QPoint at = tree->visualItemRect(tree->topLevelItem(1)).center();
    mouse(tree->viewport(), QEvent::MouseButtonPress, at);
    mouse(tree->viewport(), QEvent::MouseButtonRelease, at);
    mouse(tree->viewport(), QEvent::MouseButtonDblClick, at);
    mouse(tree->viewport(), QEvent::MouseButtonRelease, at);
    using N = std::tuple<int, int, plat::LParam>;
    const std::vector<N> tapped = {N{120, plat::LVN_ITEMCHANGED, 1}, N{120, plat::NM_CLICK, 1},
                                   N{120, plat::NM_DBLCLK, 1}};
    // The size check guards the slice of the first three entries; any further notifications are
    // allowed.
    ASSERT_GE(d.notifies.size(), tapped.size());
    EXPECT_EQ(std::vector<N>(d.notifies.begin(), d.notifies.begin() + 3), tapped);

    // Deleting the selected row leaves none selected (no neighbour takes its place), silently; the
    // rows below keep their data.
    d.notifies.clear();
    EXPECT_TRUE(list->deleteItem(1));
    // Row 5 does not exist, so the call fails and the count stays at 2.
    EXPECT_FALSE(list->deleteItem(5));
    EXPECT_EQ(list->getItemCount(), 2);
    EXPECT_EQ(list->getSelectedRow(), -1);
    // Row 1, holding data 11, was removed; the old row 2 with data 12 is now at index 1.
    EXPECT_EQ(list->getItemData(1), 12);
    EXPECT_TRUE(d.notifies.empty());

    // Arrow keys move the selection; characters and backspace go on to the dialog.
    tree->setFocus();
    list->setSelectedRow(0);
    key(tree, Qt::Key_Down);
    EXPECT_EQ(list->getSelectedRow(), 1);
    ASSERT_FALSE(d.notifies.empty());
    // Only back() is checked, because the selection set from code just before adds nothing.
    EXPECT_EQ(d.notifies.back(), (N{120, plat::LVN_ITEMCHANGED, 1}));
    // Key 0 with text "r" stands for a plain character. It reaches the dialog as 'r', Backspace
    // reaches it as 0x08, and neither moves the selection.
    key(tree, 0, "r");
    key(tree, Qt::Key_Backspace);
    EXPECT_EQ(d.chars, (std::vector<int>{'r', 0x08}));
    EXPECT_EQ(list->getSelectedRow(), 1);
    d.destroyWindow();
}

TEST_F(GuiTest, EditTakesSentCharactersAsTyped) {
    ListProbe d;
    ASSERT_TRUE(d.create());
    plat::Control* edit = d.item(121);
    plat::Control* readOnly = d.item(122);
    // Trace: 'a' then 'b', backspace removes 'b', then 'c' gives "ac". 0x01 adds nothing. That
    // makes four changes and four EN_CHANGE commands; the read-only box takes none.
    for (int c : {int('a'), int('b'), 0x08, int('c'), 0x01})
        edit->sendMessage(plat::WM_CHAR, static_cast<plat::WParam>(c));
    readOnly->sendMessage(plat::WM_CHAR, 'x');
    EXPECT_EQ(edit->windowText(), "ac");
    EXPECT_EQ(readOnly->windowText(), "");
    // Each change is reported as the operator's typing is.
    EXPECT_EQ(d.commands, (std::vector<std::pair<int, int>>(4, {121, plat::EN_CHANGE})));
    d.destroyWindow();
}
