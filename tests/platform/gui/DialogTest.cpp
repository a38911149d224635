/*
 * Drives the Qt-backed dialog layer through one registered template holding one item of each
 * control kind. Probe, a dialog built from it, counts every command, notify and scroll callback,
 * which lets the tests tell changes made from code, which must stay silent, from operator actions,
 * which report once each. Other tests swap a generic item for a typed control in place, run a
 * dialog requested from a worker thread as a modal on the UI thread, and steer popup menus and
 * modal dialogs with keys, where only keys pressed after a dialog opened may reach it.
 */
#include "tests/platform/gui/GuiTestApp.h"

#include "platform/base/Event.h"
#include "platform/gui/CheckBox.h"
#include "platform/gui/ComboBox.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/DialogTemplate.h"
#include "platform/gui/EditControl.h"
#include "platform/gui/GuiMessages.h"
#include "platform/gui/KeyInjector.h"
#include "platform/gui/MonthCalendar.h"
#include "platform/gui/PopupMenu.h"
#include "platform/gui/RadioButton.h"
#include "platform/gui/ReportList.h"
#include "platform/gui/ScriptedModalRunner.h"
#include "platform/gui/Slider.h"
#include "platform/gui/StaticControl.h"
#include "platform/gui/TimePicker.h"
#include "platform/gui/TreeView.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QSlider>
#include <QTimer>
#include <QTreeWidget>

#include <thread>

using guitest::GuiTest;
using plat::DialogItem;
using plat::ItemKind;

namespace {

using guitest::kVis;
// Positions are dialog units, turned into pixels when the dialog is built; WS_GROUP starts a radio
// group, so A and B share one and C has its own.
constexpr DialogItem kDialogItems[] = {
    {100, ItemKind::Static, "Label", 4, 4, 60, 10, kVis | plat::SS_CENTER},
    {101, ItemKind::Button, "Go", 70, 4, 40, 14, kVis},
    {102, ItemKind::Button, "Check", 4, 20, 60, 10, kVis | plat::BS_AUTOCHECKBOX},
    {103, ItemKind::Button, "A", 4, 32, 30, 10, kVis | plat::BS_AUTORADIOBUTTON | plat::WS_GROUP},
    {104, ItemKind::Button, "B", 40, 32, 30, 10, kVis | plat::BS_AUTORADIOBUTTON},
    {105, ItemKind::Button, "C", 4, 44, 30, 10, kVis | plat::BS_AUTORADIOBUTTON | plat::WS_GROUP},
    {106, ItemKind::ComboBox, "", 4, 56, 60, 40, kVis},
    {107, ItemKind::Slider, "", 4, 70, 80, 12, kVis},
    {108, ItemKind::Edit, "", 90, 20, 60, 30, kVis | plat::ES_MULTILINE | plat::ES_READONLY},
    {109, ItemKind::DateTimePicker, "", 90, 56, 60, 12, kVis},
    {110, ItemKind::ListView, "", 160, 4, 80, 40, kVis | plat::LVS_REPORT},
    {111, ItemKind::TreeView, "", 160, 50, 80, 40, kVis},
    {112, ItemKind::MonthCalendar, "", 4, 90, 150, 100, kVis},
};
// Template 7001 is 250 by 200 dialog units, centred, holding the items above; Probe builds from
// this id.
constexpr plat::DialogTemplate kDialogTemplates[] = {{7001, 0, 0, 250, 200, plat::DS_CENTER, kDialogItems}};

// A namespace-scope instance registers the template during static initialisation, before any test
// creates a Probe.
struct DialogTemplatesAdded {
    DialogTemplatesAdded() { plat::DialogTemplates::add(kDialogTemplates); }
};
const DialogTemplatesAdded dialogTemplatesAdded;

// A dialog that counts every notification its controls send.
class Probe : public plat::Dialog {
public:
    Probe() : plat::Dialog(7001, nullptr) {}
    void onCommand(int id, int code) override { commands.push_back({id, code}); }
    void onNotify(int id, int code, plat::LParam) override { notifies.push_back({id, code}); }
    void onScroll(bool, int code, int pos, plat::Control*) override { scrolls.push_back({code, pos}); }
    // Records which thread ran the initialisation, so the worker-thread test can show the window
    // was built on the UI thread.
    bool onInitDialog() override {
        initThreadIsUi = plat::isUiThread();
        return true;
    }
    std::vector<std::pair<int, int>> commands, notifies, scrolls;
    bool initThreadIsUi = false;
    // Zero after code-driven changes is how the tests show that no callback fired.
    std::size_t total() const { return commands.size() + notifies.size() + scrolls.size(); }
};

// Adds nothing to StaticControl, so whatever it shows after attachControl came from the item it
// replaced.
class MarkedStatic : public plat::StaticControl {};

} // namespace

// Horizontal units scale by 1.5 and vertical by 1.625, halves rounding up as MulDiv does: X(1) =
// 1.5 → 2, Y(70) = 113.75 → 114.
TEST(DialogUnits, FixedBaseUnitsRoundLikeMulDiv) {
    EXPECT_EQ(plat::DialogTemplates::toPixelsX(4), 6);
    EXPECT_EQ(plat::DialogTemplates::toPixelsY(8), 13);
    EXPECT_EQ(plat::DialogTemplates::toPixelsX(1), 2); // 1.5 rounds up
    EXPECT_EQ(plat::DialogTemplates::toPixelsY(1), 2); // 1.625
    EXPECT_EQ(plat::DialogTemplates::toPixelsX(216), 324);
    EXPECT_EQ(plat::DialogTemplates::toPixelsY(70), 114); // 113.75
    // The result is left, top, right, bottom: 8 × 1.5 = 12, 23 × 1.625 = 37.375 → 37, right 12 +
    // 300 = 312, and bottom 37 plus the scaled height 34.125 → 34 gives 71, not (23 + 21) × 1.625
    // = 71.5 → 72.
    EXPECT_EQ(plat::DialogTemplates::toPixels(8, 23, 200, 21), (plat::Rect{12, 37, 312, 71}));
}

TEST_F(GuiTest, AttachControlSwapsTheItemInPlace) {
    Probe d;
    ASSERT_TRUE(d.create());
    plat::Control* generic = d.item(100);
    ASSERT_NE(generic, nullptr);
    const plat::Rect before = generic->windowRect();
    QWidget* genericWidget = generic->widget();
    QWidget* next = d.item(101)->widget();
    // Taken before the swap, so the test can show the typed control replaced the generic one
    // rather than joining it.
    const int children = d.clientWidget()->children().size();
    const int place = d.clientWidget()->children().indexOf(genericWidget);

    MarkedStatic typed;
    // The typed object takes over id 100 with the generic item's geometry, text and style.
    ASSERT_TRUE(d.attachControl(typed, 100));
    EXPECT_EQ(d.item(100), &typed);
    EXPECT_EQ(typed.windowRect(), before);
    EXPECT_EQ(typed.windowText(), "Label");
    EXPECT_EQ(typed.style() & plat::SS_TYPEMASK, plat::SS_CENTER);
    EXPECT_EQ(d.clientWidget()->children().size(), children);
    // Same place in the stacking order: just below the item that followed the generic one.
    EXPECT_EQ(d.clientWidget()->children().indexOf(typed.widget()), place);
    EXPECT_LT(d.clientWidget()->children().indexOf(typed.widget()),
              d.clientWidget()->children().indexOf(next));
    EXPECT_FALSE(d.attachControl(typed, 999));
    // Destroying the dialog also unhooks the attached object: no window and no dialog afterwards.
    d.destroyWindow();
    EXPECT_FALSE(typed.exists());
    EXPECT_EQ(typed.dialog(), nullptr);
}

// The program's status trace (--trace-ui) hears of every text as it is set, also one that stands for
// less than any look would catch.
TEST_F(GuiTest, TheTextObserverHearsEveryTextSetAsItIsSet) {
    Probe d;
    ASSERT_TRUE(d.create());
    std::vector<std::pair<int, std::string>> heard;
    // One observer serves every window and is called at each setWindowText, so the vector holds
    // every step in order, not just the last text.
    plat::Window::setTextObserver([&](const plat::Window& w) { heard.emplace_back(w.id(), w.windowText()); });
    d.item(100)->setWindowText("Running");
    d.item(100)->setWindowText("Idle");
    d.item(101)->setWindowText("Stop");
    // Cleared before the test ends, so the lambda capturing a local vector is never called once
    // that vector is gone.
    plat::Window::setTextObserver({});
    d.item(100)->setWindowText("not heard");
    EXPECT_EQ(heard,
              (std::vector<std::pair<int, std::string>>{{100, "Running"}, {100, "Idle"}, {101, "Stop"}}));
    d.destroyWindow();
}

TEST_F(GuiTest, SettingValuesFromCodeNeverNotifiesOnlyOperatorActionsDo) {
    Probe d;
    ASSERT_TRUE(d.create());
    // Each cast succeeds only if the dialog built the item as the typed control its kind and style
    // call for; the ASSERT below stops the test otherwise.
    auto* check = dynamic_cast<plat::CheckBox*>(d.item(102));
    auto* radioA = dynamic_cast<plat::RadioButton*>(d.item(103));
    auto* radioB = dynamic_cast<plat::RadioButton*>(d.item(104));
    auto* radioC = dynamic_cast<plat::RadioButton*>(d.item(105));
    auto* combo = dynamic_cast<plat::ComboBox*>(d.item(106));
    auto* slider = dynamic_cast<plat::Slider*>(d.item(107));
    auto* edit = dynamic_cast<plat::EditControl*>(d.item(108));
    auto* time = dynamic_cast<plat::TimePicker*>(d.item(109));
    auto* list = dynamic_cast<plat::ReportList*>(d.item(110));
    auto* tree = dynamic_cast<plat::TreeView*>(d.item(111));
    auto* cal = dynamic_cast<plat::MonthCalendar*>(d.item(112));
    ASSERT_TRUE(check && radioA && radioB && radioC && combo && slider && edit && time && list && tree &&
                cal);

    // A redraw pass that sets every value from code.
    check->setCheck(true);
    radioB->setCheck(true);
    combo->addString("one");
    combo->addString("two");
    combo->setItemData(1, 42);
    combo->setCurSel(1);
    slider->setRange(0, 200);
    slider->setPos(120);
    edit->setWindowText("read only\nsecond line");
    time->setTime(12, 34, 56);
    list->insertColumn(0, "Pair", 60);
    list->insertItem(0, "1-2");
    list->setSelectedRow(0);
    const plat::TreeItem root = tree->insertItem(0, "Job", 1);
    tree->insertItem(root, "Location", 2);
    tree->selectItem(root);
    cal->setDate(2026, 12, 12);
    // Pending events are processed first so any queued notification would be counted before the
    // check.
    QApplication::processEvents();
    EXPECT_EQ(d.total(), 0u);
    EXPECT_EQ(combo->getItemData(combo->getCurSel()), 42);

    // The operator's clicks are reported, one each.
    static_cast<QAbstractButton*>(check->widget())->click();
    // The box was checked from code, so one click unchecks it.
    EXPECT_FALSE(check->getCheck());
    static_cast<QAbstractButton*>(radioA->widget())->click();
    EXPECT_TRUE(radioA->getCheck());
    EXPECT_FALSE(radioB->getCheck()); // same group
    EXPECT_FALSE(radioC->getCheck()); // its own group, untouched
    // Emitting the activated signal directly stands for the operator picking entry 0.
    static_cast<QComboBox*>(combo->widget())->activated(0);
    EXPECT_EQ(combo->getCurSel(), 0);
    // A single step from 120 gives 121, reported through onScroll as SB_LINERIGHT rather than as a
    // command.
    static_cast<QSlider*>(slider->widget())->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // Three, not four: the slider reports through scrolls, and radio B losing its check raises
    // nothing.
    ASSERT_EQ(d.commands.size(), 3u);
    EXPECT_EQ(d.commands[0], (std::pair<int, int>{102, plat::BN_CLICKED}));
    EXPECT_EQ(d.commands[1], (std::pair<int, int>{103, plat::BN_CLICKED}));
    EXPECT_EQ(d.commands[2], (std::pair<int, int>{106, plat::CBN_SELCHANGE}));
    ASSERT_EQ(d.scrolls.size(), 1u);
    EXPECT_EQ(d.scrolls[0], (std::pair<int, int>{plat::SB_LINERIGHT, 121}));
    // WS_GROUP on 105 closes the group, so 104's group is 103 and 104.
    EXPECT_EQ(d.radioGroupOf(104), (std::vector<int>{103, 104}));
}

TEST_F(GuiTest, ADialogBuiltOnAWorkerRunsModallyOnTheUiThread) {
    // Each modal run is answered by the next pushed function, whose return, 1, becomes the result;
    // the runner records the template ids it saw.
    plat::ScriptedModalRunner runner;
    runner.push([](plat::Dialog& d) {
        EXPECT_TRUE(d.exists());
        EXPECT_EQ(d.widget()->parentWidget(), plat::Surface::widget());
        return 1;
    });
    struct MainWindow : plat::Window {
        // Handles the run-modal request by calling runModal on the object passed in lParam; every
        // other message gets 0.
        plat::LResult windowProc(std::uint32_t m, plat::WParam, plat::LParam l) override {
            if (m != plat::WM_APP_RUN_MODAL) return 0;
            return reinterpret_cast<plat::ModalRequest*>(l)->runModal();
        }
    } main;
    ASSERT_TRUE(main.createMessageOnly());
    plat::setMainWindow(main.hwnd());

    std::unique_ptr<Probe> dialog;
    std::atomic<plat::LResult> result{-1};
    std::atomic<bool> done{false};
    // The worker builds only the C++ object, then sends the request and waits for its result;
    // creating, running and destroying the window happen where the message is handled.
    std::thread worker([&] {
        dialog = std::make_unique<Probe>(); // the object only: no window yet
        EXPECT_FALSE(dialog->exists());
        result =
            plat::sendMessage(plat::mainWindow(), plat::WM_APP_RUN_MODAL, 0,
                              reinterpret_cast<plat::LParam>(static_cast<plat::ModalRequest*>(dialog.get())));
        done = true;
    });
    // This thread must keep processing events rather than join at once: the main window handles
    // the request here while the worker waits in sendMessage.
    ASSERT_TRUE(guitest::pumpUntil([&] { return done.load(); }));
    worker.join();
    EXPECT_EQ(result.load(), 1);
    EXPECT_TRUE(dialog->initThreadIsUi);
    EXPECT_FALSE(dialog->exists()); // the window went with the modal loop
    EXPECT_EQ(runner.templatesSeen(), (std::vector<int>{7001}));
}

TEST_F(GuiTest, EventLoopRunnerEndsOnEscapeAndOnEndDialog) {
    Probe d;
    // Fires after doModal has entered its loop; Escape ends it with IDCANCEL and no modal surface
    // is left on top.
    QTimer::singleShot(20, [&] {
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(d.widget(), &esc);
    });
    EXPECT_EQ(d.doModal(), plat::IDCANCEL);
    EXPECT_EQ(plat::Surface::topModal(), nullptr);
    Probe e;
    QTimer::singleShot(20, [&] { e.endDialog(7); });
    EXPECT_EQ(e.doModal(), 7);
}

TEST_F(GuiTest, PopupMenuTracksInsideTheScreenAndReturnsThePick) {
    plat::PopupMenu sub;
    sub.appendItem(21, "Inner");
    plat::PopupMenu menu;
    menu.appendItem(11, "First\tA");
    menu.appendItem(12, "Disabled", false);
    menu.appendSeparator();
    menu.appendSubMenu(sub, "More");
    // Runs inside track(), which blocks until a pick or cancel; the active tracker takes the keys
    // directly.
    QTimer::singleShot(20, [] {
        EXPECT_TRUE(plat::Surface::menuTracked());
        plat::MenuTracker* t = plat::PopupMenu::activeTracker();
        ASSERT_NE(t, nullptr);
        t->key(Qt::Key_Down); // nothing -> First
        t->key(Qt::Key_Down); // First -> More: the disabled item and the separator are skipped
        t->key(Qt::Key_Right);
        EXPECT_EQ(t->openLevels(), 2);
        t->key(Qt::Key_Return);
    });
    // TPM_RETURNCMD makes track return the chosen id, here the submenu's 21.
    EXPECT_EQ(
        menu.track(100, 500, plat::PopupMenu::TPM_BOTTOMALIGN | plat::PopupMenu::TPM_RETURNCMD, nullptr), 21);
    EXPECT_FALSE(plat::Surface::menuTracked());
    // Cancelled with Escape and without TPM_RETURNCMD, track returns 0.
    QTimer::singleShot(20, [] { plat::PopupMenu::activeTracker()->key(Qt::Key_Escape); });
    EXPECT_EQ(menu.track(100, 100, 0, nullptr), 0);
}

// Up in a menu with nothing chosen lands on the last entry that can be chosen; Down on the first.
TEST_F(GuiTest, AFreshMenuStartsUpFromItsLastEntryAndDownFromItsFirst) {
    struct Case {
        bool lastEnabled;
        int key;
        int picked;
    };
    // Three enabled: Up lands on it, 33; disabled: Up skips it and the separator to Two, 32; Down
    // starts at One, 31.
    for (const Case c :
         {Case{true, Qt::Key_Up, 33}, Case{false, Qt::Key_Up, 32}, Case{true, Qt::Key_Down, 31}}) {
        plat::PopupMenu menu;
        menu.appendItem(31, "One");
        menu.appendItem(32, "Two");
        menu.appendSeparator();
        menu.appendItem(33, "Three", c.lastEnabled);
        // c is captured by reference; it outlives the timer because track blocks until the Return
        // is handled.
        QTimer::singleShot(20, [&c] {
            plat::MenuTracker* t = plat::PopupMenu::activeTracker();
            ASSERT_NE(t, nullptr);
            t->key(c.key);
            t->key(Qt::Key_Return);
        });
        EXPECT_EQ(menu.track(10, 10, plat::PopupMenu::TPM_RETURNCMD, nullptr), c.picked)
            << c.lastEnabled << c.key;
    }
}

// A key pressed before a modal dialog opened never reaches it, even when it is delivered while the
// dialog is up: one injected before, and one of a key message that waited in the queue as the dialog
// opened. A key pressed once it is up does.
TEST_F(GuiTest, AModalDialogTakesOnlyKeysPressedAfterItOpened) {
    Probe d;
    plat::KeyInjector::inject(plat::KeyInjector::VK_RETURN);
    // Queued to run once doModal's loop is up, carrying the stamp queuedInputStamp gives; the
    // dialog is expected to drop it like the key injected before.
    QMetaObject::invokeMethod(
        QApplication::instance(),
        [] { plat::KeyInjector::inject(plat::KeyInjector::VK_RETURN, plat::Surface::queuedInputStamp()); },
        Qt::QueuedConnection);
    // Escape is pressed again until the dialog is up to take it: on a loaded machine the first press may
    // come before the dialog opened, when it rightly goes nowhere.
    QTimer escape;
    QObject::connect(&escape, &QTimer::timeout,
                     [] { plat::KeyInjector::inject(plat::KeyInjector::VK_ESCAPE); });
    escape.start(150);
    QTimer::singleShot(10000, &escape, [&] { d.endDialog(99); }); // only if no key arrives
    // IDCANCEL shows an Escape ended the dialog; 99 would mean no key arrived within ten seconds.
    EXPECT_EQ(d.doModal(), plat::IDCANCEL);
    escape.stop();
}

TEST_F(GuiTest, InjectedKeysGoToTheTrackedMenuElseToTheFocus) {
    plat::PopupMenu menu;
    menu.appendItem(31, "One");
    menu.appendItem(32, "Two");
    // A reader thread presses keys once the menu is open (the UI thread sees it tracked and opens the gate).
    plat::Event open;
    // The timer reads menuTracked on the UI thread and the Event hands that to the reader, which
    // then injects keys from off the UI thread.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&open] {
        if (plat::Surface::menuTracked()) open.set();
    });
    watch.start(5);
    std::thread reader([&open] {
        EXPECT_TRUE(open.wait(testsupport::kShortestDeadlineMs)) << "the menu never opened";
        plat::KeyInjector::inject(plat::KeyInjector::VK_DOWN);
        plat::KeyInjector::inject(plat::KeyInjector::VK_DOWN);
        plat::KeyInjector::inject(plat::KeyInjector::VK_RETURN);
    });
    // Down to One, Down to Two, Return: 32.
    EXPECT_EQ(menu.track(10, 10, plat::PopupMenu::TPM_RETURNCMD, nullptr), 32);
    reader.join();
    watch.stop();
    Probe d;
    // Pressed again until the dialog has come up and taken the focus: a loaded machine may run the
    // first press before the dialog exists, when the key rightly goes nowhere.
    QTimer escape;
    QObject::connect(&escape, &QTimer::timeout,
                     [] { plat::KeyInjector::inject(plat::KeyInjector::VK_ESCAPE); });
    escape.start(50);
    QTimer::singleShot(10000, &escape, [&] { d.endDialog(99); }); // only if the key never arrives
    EXPECT_EQ(d.doModal(), plat::IDCANCEL);
    escape.stop();
    // With the menu and the dialog both gone, inject reports false for this key.
    EXPECT_FALSE(plat::KeyInjector::inject(0x41));
}

TEST_F(GuiTest, TreeDropIsOfferedToTheOwnerAndReportedButNeverMovesItems) {
    struct Tree : plat::TreeView {
        bool accept = true;
        // The answer decides whether a drop is taken and reported; the tree itself never moves
        // items either way.
        bool onDrop(plat::TreeItem, plat::TreeItem) override { return accept; }
    };
    struct Host : Probe {
        plat::TreeDrop last;
        void onNotify(int id, int code, plat::LParam l) override {
            Probe::onNotify(id, code, l);
            // Copies the drop description out of lParam while the notification is being handled.
            if (code == plat::TVN_ENDDRAG) last = *reinterpret_cast<plat::TreeDrop*>(l);
        }
    } d;
    ASSERT_TRUE(d.create());
    Tree tree;
    ASSERT_TRUE(d.attachControl(tree, 111));
    const plat::TreeItem a = tree.insertItem(0, "Location A", 1);
    const plat::TreeItem b = tree.insertItem(0, "Location B", 2);
    const plat::TreeItem target = tree.insertItem(b, "Target", 3);
    tree.expand(b);
    tree.selectItem(a);
    auto drop = [&] { tree.drop(a, target); };
    drop();
    ASSERT_EQ(d.notifies.size(), 1u);
    EXPECT_EQ(d.last.dragged, a);
    EXPECT_EQ(d.last.target, target);
    // The accepted drop is reported once, yet a and b are still the root's two children in order.
    EXPECT_EQ(tree.getChildren(0), (std::vector<plat::TreeItem>{a, b})); // nothing moved by the widget
    tree.accept = false;
    // A refused drop raises no notification and leaves Target under b with its data, 3.
    drop();
    EXPECT_EQ(d.notifies.size(), 1u);
    EXPECT_EQ(tree.getItemData(target), 3);
    EXPECT_EQ(tree.getParentItem(target), b);
}
