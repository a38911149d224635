/*
 * Tests DlgRetrieveData's static helpers, then its retrieve and save modes as opened by
 * ManualRunDialogs::retrieveRun and saveRun on a job opened by the fixture. Each dialog test
 * pushes a script onto runner_ and then calls the function that runs the modal dialog. The script
 * receives the live dialog, taps and types into it, and returns the result the dialog ends with. A
 * dialog opened from inside another, such as the error box after a failed delete, takes the script
 * pushed after its opener's. Where runs are deleted, the database rows are counted before and
 * after.
 */
#include "tests/screens/jobdb/JobDialogFixture.h"

#include "platform/base/InputPanel.h"
#include "platform/gui/KeyInjector.h"
#include "resources/dialogs/jobdb/JobDbTemplates.h"
#include "screens/jobdb/DlgRetrieveDMMData.h"
#include "screens/jobdb/DlgSaveDMMData.h"
#include "screens/jobdb/ManualRunDialogs.h"
#include "ui/DlgMessageOK.h"

#include <QHeaderView>

using Kind = jobdb::ManualResults::Test;
using Result = ManualRunDialogs::Result;

namespace {

// A reference dynamic_cast throws std::bad_cast if the runner hands over some other dialog,
// failing the test instead of using a wrong object.
DlgRetrieveData& asRetrieve(plat::Dialog& d) {
    return dynamic_cast<DlgRetrieveData&>(d);
}

} // namespace

TEST(JobLine, EmptyCompactFlashAndUsbPaths) {
    const struct {
        const char* path;
        const char* line;
    } cases[] = {
        {"", "< empty >"},
        {"\\USB\\jobs\\a.VRN", "a.VRN (U)"},
        {"\\usb\\b.VRN", "b.VRN (U)"}, // the device's file systems ignore case
        {"\\CF\\jobs\\c.VRN", "c.VRN (C)"},
        {"\\CF\\USB\\d.VRN", "d.VRN (C)"}, // only the start of the path says where the file is
        {"e.VRN", "e.VRN (C)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DlgRetrieveData::jobLine(c.path), c.line) << c.path;
}

// The date is month/day/year with no leading zeros, and the hour has none either: 0 o'clock prints
// as "0:00:59". Minutes and seconds always take two digits.
TEST(RunDate, MonthFirstWithoutLeadingZerosExceptMinutesAndSeconds) {
    plat::SystemTime t;
    t.wYear = 2024, t.wMonth = 3, t.wDay = 9, t.wHour = 10, t.wMinute = 5, t.wSecond = 7;
    EXPECT_EQ(DlgRetrieveData::formatDate(t), "3/9/2024 10:05:07");
    t.wYear = 2025, t.wMonth = 12, t.wDay = 31, t.wHour = 0, t.wMinute = 0, t.wSecond = 59;
    EXPECT_EQ(DlgRetrieveData::formatDate(t), "12/31/2025 0:00:59");
}

TEST_F(JobDialogTest, RetrieveListsTheRunsAndReturnsTheOnePicked) {
    openJob("\\CF\\site.VRN");
    // The stamp 20240309100507000 is shown in the list below as "3/9/2024 10:05:07".
    const std::int64_t pole = addRun(jobdb::ManualResults::Test::Dmm, "Pole 7", "20240309100507000");
    addRun(jobdb::ManualResults::Test::Dmm, "Cable A", "20251231000059000");

    bool stayedOpen = false;
    // Runs while retrieveRun's modal dialog is open. The return value becomes the dialog's result.
    runner_.push([&](plat::Dialog& d) {
        DlgRetrieveData& dlg = asRetrieve(d);
        EXPECT_EQ(d.templateId(), JobDbTemplates::kRetrieveData);
        EXPECT_EQ(d.itemText(DlgBase::kTitleId), "Retrieve Data");
        EXPECT_EQ(d.itemText(DlgRetrieveData::kJobLabelId), "Job Name:");
        EXPECT_EQ(d.itemText(DlgRetrieveData::kJobLineId), "site.VRN (C)");
        EXPECT_FALSE(d.item(DlgRetrieveData::kNameId)->isVisible());
        EXPECT_FALSE(d.item(DlgRetrieveData::kDeleteId)->isEnabled());
        // Retrieve mode keeps the input panel hidden; save mode, tested below, shows it.
        EXPECT_EQ(d.windowRect().left, 0);
        EXPECT_EQ(d.windowRect().top, 0);
        EXPECT_FALSE(plat::InputPanel::instance().isShown());

        // Columns: a hidden one, then Name 270 and Date 180.
        QTreeWidget* t = treeOf(d);
        EXPECT_EQ(t->columnCount(), 3);
        EXPECT_TRUE(t->isColumnHidden(0));
        EXPECT_EQ(t->headerItem()->text(1), "Name");
        EXPECT_EQ(t->columnWidth(1), 270);
        EXPECT_EQ(t->headerItem()->text(2), "Date");
        EXPECT_EQ(t->columnWidth(2), 180);
        EXPECT_TRUE(listOf(d).extendedStyle() & plat::LVS_EX_GRIDLINES);

        // In the order listed, with the dates as the operator reads them.
        plat::ReportList& list = listOf(d);
        EXPECT_EQ(list.getItemCount(), 2);
        // Cable A, added after Pole 7, is row 0.
        EXPECT_EQ(list.getItemText(0, 1), "Cable A");
        EXPECT_EQ(list.getItemText(0, 2), "12/31/2025 0:00:59");
        EXPECT_EQ(list.getItemText(1, 1), "Pole 7");
        EXPECT_EQ(list.getItemText(1, 2), "3/9/2024 10:05:07");

        tapButton(d, plat::IDOK); // nothing picked yet
        // OK with nothing picked must not end the dialog. This is recorded here and checked after
        // the modal returns.
        stayedOpen = !d.ended();
        tapRow(d, 1);
        EXPECT_TRUE(d.item(DlgRetrieveData::kDeleteId)->isEnabled());
        tapButton(d, plat::IDOK);
        EXPECT_TRUE(d.ended());
        // Row 1 maps back to Pole 7's database id.
        EXPECT_EQ(dlg.getRowId(), pole);
        return d.result();
    });
    const ManualRunDialogs::Outcome out = ManualRunDialogs::retrieveRun(Kind::Dmm, nullptr);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(out.result, Result::Chosen);
    EXPECT_EQ(out.rowId, pole);
    // No dialog opened without a script waiting for it.
    EXPECT_EQ(runner_.unscripted(), 0);
}

TEST_F(JobDialogTest, TheFrontPanelPicksARunWithDownAndEnter) {
    openJob("\\CF\\site.VRN");
    const std::int64_t id = addRun(jobdb::ManualResults::Test::Dmm, "Pole 7", "20240309100507000");
    runner_.push([&](plat::Dialog& d) {
        // The list has the focus from the start: Down picks the first run, Enter is OK.
        EXPECT_TRUE(guitest::pumpUntil([&] { return listOf(d).hasFocus(); }));
        // The keys go through the platform's key path instead of the tap helpers. pumpUntil gives
        // the event loop time to deliver each key.
        plat::KeyInjector::inject(plat::KeyInjector::VK_DOWN);
        EXPECT_TRUE(guitest::pumpUntil([&] { return listOf(d).getSelectedRow() == 0; }));
        plat::KeyInjector::inject(plat::KeyInjector::VK_RETURN);
        EXPECT_TRUE(guitest::pumpUntil([&] { return d.ended(); }));
        return d.result();
    });
    const auto picked = ManualRunDialogs::retrieveRun(Kind::Dmm, nullptr);
    EXPECT_EQ(picked.result, Result::Chosen);
    EXPECT_EQ(picked.rowId, id);
}

TEST_F(JobDialogTest, DoubleTapIsOkInRetrieveModeAndNothingInSaveMode) {
    openJob("\\CF\\site.VRN");
    const std::int64_t id = addRun(jobdb::ManualResults::Test::Dmm, "Pole 7", "20240309100507000");

    runner_.push([&](plat::Dialog& d) {
        // The third argument makes the tap a double tap.
        tapRow(d, 0, true);
        EXPECT_TRUE(d.ended());
        return d.result();
    });
    const auto picked = ManualRunDialogs::retrieveRun(Kind::Dmm, nullptr);
    EXPECT_EQ(picked.result, Result::Chosen);
    EXPECT_EQ(picked.rowId, id);

    runner_.push([&](plat::Dialog& d) {
        tapRow(d, 0, true);
        EXPECT_FALSE(d.ended());
        // In save mode the double tap leaves the dialog open, so the script ends it with IDCANCEL
        // itself.
        return plat::IDCANCEL;
    });
    EXPECT_EQ(ManualRunDialogs::saveRun(Kind::Dmm, nullptr).result, Result::Cancelled);
}

TEST_F(JobDialogTest, SaveKeepsTheDialogOpenUntilANameIsTyped) {
    openJob("\\USB\\jobs\\a.VRN");
    addRun(jobdb::ManualResults::Test::Dmm, "Pole 7", "20240309100507000");

    runner_.push([&](plat::Dialog& d) {
        DlgRetrieveData& dlg = asRetrieve(d);
        EXPECT_EQ(d.itemText(DlgBase::kTitleId), "Save Data");
        EXPECT_EQ(d.itemText(DlgRetrieveData::kJobLineId), "a.VRN (U)");
        EXPECT_EQ(listOf(d).getItemCount(), 1);
        // Placed top left with the input panel below it.
        EXPECT_EQ(d.windowRect().left, 0);
        EXPECT_EQ(d.windowRect().top, 0);
        EXPECT_TRUE(plat::InputPanel::instance().isShown());
        plat::Control* name = d.item(DlgRetrieveData::kNameId);
        EXPECT_TRUE(name->isVisible());
        EXPECT_TRUE(name->hasFocus());
        // The flag reads 0 while the name box is empty and 1 once any character, even a blank, is
        // in it.
        EXPECT_EQ(dlg.getNamePresent(), 0);

        tapButton(d, plat::IDOK); // empty
        EXPECT_FALSE(d.ended());
        type(name->widget(), "   ");
        EXPECT_EQ(dlg.getNamePresent(), 1);
        // OK still refuses a name made only of blanks.
        tapButton(d, plat::IDOK); // blanks only
        EXPECT_FALSE(d.ended());
        type(name->widget(), "Pole 8  ");
        tapButton(d, plat::IDOK);
        EXPECT_TRUE(d.ended());
        return d.result();
    });
    const auto out = ManualRunDialogs::saveRun(Kind::Dmm, nullptr);
    EXPECT_EQ(out.result, Result::Chosen);
    // The name comes back without the blanks around it, and the row id is 0 because no listed run
    // was picked.
    EXPECT_EQ(out.name, "Pole 8");
    EXPECT_EQ(out.rowId, 0);
}

TEST_F(JobDialogTest, TypingWhileTheListHasTheFocusWritesIntoTheNameBox) {
    openJob("\\CF\\site.VRN");
    addRun(jobdb::ManualResults::Test::Dmm, "Pole 7", "20240309100507000");
    runner_.push([&](plat::Dialog& d) {
        DlgRetrieveData& dlg = asRetrieve(d);
        tapRow(d, 0);
        // ASSERT_* can only return from a void function, and the script returns an int. The inner
        // lambda lets a failed ASSERT skip just this block, so OK is still tapped and the modal
        // ends.
        [&] {
            QTreeWidget* t = treeOf(d);
            ASSERT_TRUE(t->hasFocus()) << "the tap left the focus elsewhere";
            // Trace: "Pole 9x" then a backspace leaves "Pole 9" in the name box, not in the list.
            type(t, "Pole 9x");
            backspace(t);
            EXPECT_EQ(d.itemText(DlgRetrieveData::kNameId), "Pole 9");
            EXPECT_EQ(dlg.getNamePresent(), 1);
            EXPECT_EQ(listOf(d).getSelectedRow(), 0); // the letters did not move the selection
        }();
        tapButton(d, plat::IDOK);
        return d.result();
    });
    const auto out = ManualRunDialogs::saveRun(Kind::Dmm, nullptr);
    EXPECT_EQ(out.result, Result::Chosen);
    EXPECT_EQ(out.name, "Pole 9");
}

TEST_F(JobDialogTest, DeleteRemovesTheRunFromTheJobAndTheItemFromTheList) {
    openJob("\\CF\\site.VRN");
    const std::int64_t a = addRun(jobdb::ManualResults::Test::Dmm, "A", "20240101080000000");
    const std::int64_t b = addRun(jobdb::ManualResults::Test::Dmm, "B", "20240102080000000");
    const std::int64_t c = addRun(jobdb::ManualResults::Test::Dmm, "C", "20240103080000000");
    // Counts B's measurement rows in the DMM data table, to show that deleting the run removes
    // them too.
    const std::string dataRows = "SELECT count(*) FROM T_DMM_MANUAL_VCR_DATA WHERE RIID=" + std::to_string(b);
    ASSERT_EQ(countRuns(jobdb::ManualResults::Test::Dmm), 3);
    ASSERT_GT(queryInt(dataRows), 0);

    runner_.push([&](plat::Dialog& d) {
        plat::ReportList& list = listOf(d);
        tapRow(d, 1); // B
        tapButton(d, DlgRetrieveData::kDeleteId);
        EXPECT_EQ(countRuns(jobdb::ManualResults::Test::Dmm), 2);
        EXPECT_EQ(list.getItemCount(), 2);
        EXPECT_EQ(list.getItemText(0, 1), "A");
        EXPECT_EQ(list.getItemText(1, 1), "C");
        // Nothing is selected after a delete, so a second tap on Delete takes nothing.
        EXPECT_EQ(list.getSelectedRow(), -1);
        EXPECT_FALSE(d.item(DlgRetrieveData::kDeleteId)->isEnabled());
        // The items left still map to their own runs.
        tapRow(d, 1);
        tapButton(d, plat::IDOK);
        return d.result();
    });
    const auto out = ManualRunDialogs::retrieveRun(Kind::Dmm, nullptr);
    EXPECT_EQ(out.result, Result::Chosen);
    EXPECT_EQ(out.rowId, c);
    EXPECT_NE(out.rowId, a);
    // B's measurement rows went with it.
    EXPECT_EQ(queryInt(dataRows), 0);
}

TEST_F(JobDialogTest, AFailedDeleteIsReportedAndTheRunStaysListed) {
    openJob("\\CF\\site.VRN");
    addRun(jobdb::ManualResults::Test::Dmm, "A", "20240101080000000");
    addRun(jobdb::ManualResults::Test::Dmm, "B", "20240102080000000");
    // Any delete on T_DMM_MANUAL now aborts, so the dialog's delete fails.
    exec("CREATE TRIGGER keep BEFORE DELETE ON T_DMM_MANUAL BEGIN SELECT RAISE(ABORT, 'kept'); END;");

    std::string reported;
    runner_.push([&](plat::Dialog& d) {
        tapRow(d, 0);
        // The error box opens modally inside this tap, so the second script runs before tapButton
        // returns.
        tapButton(d, DlgRetrieveData::kDeleteId); // runs the message box below
        plat::ReportList& list = listOf(d);
        EXPECT_EQ(list.getItemCount(), 2);
        EXPECT_EQ(list.getItemText(0, 1), "A");
        // After the failure the selection and the enabled Delete button are kept.
        EXPECT_EQ(list.getSelectedRow(), 0);
        EXPECT_TRUE(d.item(DlgRetrieveData::kDeleteId)->isEnabled());
        return plat::IDCANCEL;
    });
    runner_.push([&](plat::Dialog& box) {
        reported = box.itemText(DlgMessageOK::kTextId);
        return plat::IDOK;
    });
    EXPECT_EQ(ManualRunDialogs::retrieveRun(Kind::Dmm, nullptr).result, Result::Cancelled);
    EXPECT_EQ(reported, "Error deleting data from job database.");
    EXPECT_EQ(countRuns(jobdb::ManualResults::Test::Dmm), 2);
    EXPECT_EQ(runner_.unscripted(), 0);
}
