#pragma once
// The job dialogs' tests: the UI-base test screen with fonts and a main window that runs modal
// requests, a device root in a fresh folder, one real job file made through JobDatabase, and operator
// actions (taps, double taps, typing) delivered to the widgets as the operator would make them.

#include "tests/jobdb/TempDir.h"
#include "tests/ui/UiTestSupport.h"

#include "jobdb/CountManualRunsOp.h"
#include "jobdb/InsertManualRunOp.h"
#include "jobdb/JobDatabase.h"
#include "jobdb/ManualTableFactory.h"
#include "platform/base/DeviceFileSystem.h"
#include "platform/gui/ScriptedModalRunner.h"
#include "screens/jobdb/DlgRetrieveData.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTreeWidget>

#include <sqlite3.h>

#include <filesystem>
#include <string>

class JobDialogTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        device_ = std::make_shared<plat::DeviceFileSystem>(dir_.path());
        ASSERT_TRUE(device_->prepare().ok());
        plat::DeviceFileSystem::setCurrent(device_);
        // The keyboard focus exists only in the active window, as on the device's one screen.
        QWidget* screen = plat::Surface::widget();
        screen->activateWindow();
        ASSERT_TRUE(guitest::pumpUntil([screen] { return screen->isActiveWindow(); }));
    }
    void TearDown() override {
        jobdb::JobDatabase::instance().close();
        plat::DeviceFileSystem::setCurrent(nullptr);
        UiTest::TearDown();
    }

    // Makes and opens a job at a device path such as "\CF\site.VRN" (its folders are made first).
    void openJob(const std::string& devicePath) {
        std::string relative = devicePath.substr(1);
        for (char& c : relative)
            if (c == '\\') c = '/';
        std::filesystem::create_directories((dir_.path() / relative).parent_path());
        ASSERT_EQ(jobdb::JobDatabase::instance().create(devicePath, 0), 1);
    }
    static sqlite3* db() { return jobdb::JobDatabase::instance().getHandle(); }

    // A stored run of the test dated as given ("%4d%02d%02d%02d%02d%02d%03d"); its row id.
    std::int64_t addRun(jobdb::ManualResults::Test test, const std::string& name, const std::string& date) {
        jobdb::InsertManualRunOp insert(test, name);
        EXPECT_EQ(insert.runSync(db(), 1), 1);
        const std::string table =
            jobdb::ManualTableFactory::create(test, jobdb::ManualResults::global())->headerTableName();
        const std::int64_t id = maxRowId(table);
        exec("UPDATE " + table + " SET DATE='" + date + "' WHERE ROWID=" + std::to_string(id) + ";");
        return id;
    }
    static void exec(const std::string& sql) {
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db(), sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
            << (error ? error : "");
        sqlite3_free(error);
    }
    // The first column of the first row of a query; -1 when it fails.
    static std::int64_t queryInt(const std::string& sql) {
        sqlite3_stmt* s = nullptr;
        std::int64_t value = -1;
        if (sqlite3_prepare_v2(db(), sql.c_str(), -1, &s, nullptr) == SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW)
            value = sqlite3_column_int64(s, 0);
        sqlite3_finalize(s);
        return value;
    }
    static std::int64_t maxRowId(const std::string& table) {
        return queryInt("SELECT max(ROWID) FROM " + table + ";");
    }
    int countRuns(jobdb::ManualResults::Test test) {
        int n = -1;
        jobdb::CountManualRunsOp count(test, n);
        EXPECT_EQ(count.runSync(db(), 0), 1);
        return n;
    }

    static plat::ReportList& listOf(plat::Dialog& d) {
        return *dynamic_cast<plat::ReportList*>(d.item(DlgRetrieveData::kListId));
    }
    static QTreeWidget* treeOf(plat::Dialog& d) { return dynamic_cast<QTreeWidget*>(listOf(d).widget()); }

    // A press gives the focus as the window system does: to the first widget up from the one
    // pressed that takes the focus on a click.
    static void mouse(QWidget* w, QEvent::Type type, QPoint at) {
        if (type == QEvent::MouseButtonPress)
            for (QWidget* p = w; p && !p->isWindow(); p = p->parentWidget())
                if (p->isEnabled() && (p->focusPolicy() & Qt::ClickFocus)) {
                    p->setFocus(Qt::MouseFocusReason);
                    break;
                }
        QMouseEvent e(type, at, w->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    // A tap on a row of the runs list (twice: a double tap).
    static void tapRow(plat::Dialog& d, int row, bool twice = false) {
        QTreeWidget* t = treeOf(d);
        ASSERT_TRUE(t && t->topLevelItem(row));
        const QPoint at = t->visualItemRect(t->topLevelItem(row)).center();
        mouse(t->viewport(), QEvent::MouseButtonPress, at);
        mouse(t->viewport(), QEvent::MouseButtonRelease, at);
        if (twice) {
            mouse(t->viewport(), QEvent::MouseButtonDblClick, at);
            mouse(t->viewport(), QEvent::MouseButtonRelease, at);
        }
    }
    // A tap on a button; a disabled button does not take it.
    static void tapButton(plat::Dialog& d, int id) {
        QWidget* b = d.item(id)->widget();
        const QPoint at = b->rect().center();
        mouse(b, QEvent::MouseButtonPress, at);
        mouse(b, QEvent::MouseButtonRelease, at);
    }
    // Keys typed into whatever widget is given, as the keypad or a keyboard delivers them.
    static void type(QWidget* w, const std::string& text) {
        for (char c : text) {
            const QString s(QChar::fromLatin1(c));
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, s);
            QApplication::sendEvent(w, &press);
        }
    }
    static void backspace(QWidget* w) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
    }

    TempDir dir_;
    std::shared_ptr<plat::DeviceFileSystem> device_;
    plat::ScriptedModalRunner runner_;
};
