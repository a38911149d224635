// The file browser, the notes dialogs and the change-target prompt, driven as the operator drives them.

#include "tests/screens/jobdb/JobDialogFixture.h"

#include "core/model/WireMaskTarget.h"
#include "jobdb/SaveJobNoteOp.h"
#include "jobdb/SequenceGlobals.h"
#include "platform/base/InputPanel.h"
#include "screens/jobdb/DlgChangeTarget.h"
#include "screens/jobdb/DlgFileBrowser.h"
#include "screens/jobdb/DlgFolderName.h"
#include "screens/jobdb/DlgJobNotes.h"
#include "screens/jobdb/DlgNewJob.h"
#include "screens/jobdb/DlgOpenPcap.h"
#include "screens/jobdb/DlgRenameFile.h"
#include "ui/DlgMessage.h"
#include "ui/DlgMessageOK.h"

#include <QFontMetrics>
#include <QStyle>
#include <QTreeWidget>

#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>

using Ids = JobDbTemplates;

namespace {

// Fixture for the browser tests. It adds files to the fresh device folder, finds list rows by name
// and saves screenshots. It also queues scripted answers for message boxes and keeps each box's
// text in told, in the order the boxes came up.
class BrowserDialog : public JobDialogTest {
protected:
    // Writes the text into a file under the device folder, making its parent folders first; the
    // default single byte is enough for the browser to list the file.
    void write(const std::string& relative, const std::string& text = "x") {
        std::filesystem::create_directories((dir_.path() / relative).parent_path());
        std::ofstream(dir_.path() / relative, std::ios::binary) << text;
    }
    // The dynamic_cast result is dereferenced without a check, so every dialog passed here must
    // carry the browser's list control.
    static plat::ReportList& files(plat::Dialog& d) {
        return *dynamic_cast<plat::ReportList*>(d.item(Ids::kBrowserListId));
    }
    // Compares column 0, the name, exactly and case by case, and gives -1 when no row matches;
    // tapRow asserts on that missing row, so the test fails instead of tapping elsewhere.
    static int rowOf(plat::Dialog& d, const std::string& name) {
        for (int r = 0; r < files(d).getItemCount(); ++r)
            if (files(d).getItemText(r, 0) == name) return r;
        return -1;
    }
    // Events are processed first so the latest repaint is on the surface before it is written to
    // the output path.
    static void shoot(const std::string& name) {
        QApplication::processEvents();
        EXPECT_TRUE(plat::Surface::savePng(guitest::outPath(name)));
    }
    // Filled only by the answers queued with answerBoxes; the tests compare the whole vector, so
    // both the order and the count of boxes matter.
    std::vector<std::string> told;
    // Answers the message boxes: OK boxes are recorded, Yes/No boxes answered with yes.
    void answerBoxes(int count, bool yes = true) {
        // Each pushed answer serves exactly one modal dialog, in the order they open; a dialog
        // that is neither box kind still takes the answer but leaves nothing in told.
        for (int i = 0; i < count; ++i)
            runner_.push([this, yes](plat::Dialog& d) {
                if (auto* ok = dynamic_cast<DlgMessageOK*>(&d)) told.push_back(ok->text());
                if (auto* box = dynamic_cast<DlgMessage*>(&d)) told.push_back(box->text());
                // IDOK is the yes answer and IDCANCEL the no answer for both box kinds.
                return yes ? plat::IDOK : plat::IDCANCEL;
            });
    }
};

} // namespace

// Open Job starts on the root given to the constructor (1 shows USB with its single job).
// Switching the combo to item 0 lists CF with folders first and non-.VRN files left out. A name
// typed in a different case over the selected one still opens, and the chosen root is reported
// afterwards.
TEST_F(BrowserDialog, OpenJobListsTypedNameFindsTheFileAndTheRootIsRemembered) {
    write("CF/site1.VRN");
    write("CF/notes.txt");
    write("CF/jobs/a.VRN");
    write("USB/u.VRN");
    // The second argument picks the starting root; the count of 1 below shows it is USB, where
    // only u.VRN exists.
    DlgFileBrowser browser(nullptr, 1);
    runner_.push([&](plat::Dialog& d) {
        EXPECT_EQ(d.itemText(DlgBase::kTitleId), "Open Job");
        EXPECT_EQ(d.itemText(Ids::kBrowserExtensionFilesId), ".VRN Files");
        EXPECT_EQ(files(d).getItemCount(), 1); // USB first: u.VRN
        auto* roots = dynamic_cast<plat::ComboBox*>(d.item(Ids::kBrowserRootsId));
        roots->setCurSel(0);
        // The selection change is delivered as the WM_COMMAND notification the combo's owner
        // handles, and the refill checked next follows from that handler.
        d.sendMessage(plat::WM_COMMAND, plat::makeWParam(Ids::kBrowserRootsId, plat::CBN_SELCHANGE),
                      0);
        // notes.txt is filtered out by its extension, and jobs/a.VRN stays inside its folder,
        // leaving two rows.
        EXPECT_EQ(files(d).getItemCount(), 2); // the folder jobs, then site1.VRN
        EXPECT_EQ(files(d).getItemText(0, 0), "jobs");
        EXPECT_EQ(files(d).getItemImage(0), 0); // a folder
        EXPECT_EQ(files(d).getItemImage(1), 1); // a job file
        // With no row selected, Rename is disabled; selecting a job file enables the file actions,
        // as Copy shows next.
        EXPECT_FALSE(d.item(Ids::kBrowserRenameId)->isEnabled());
        tapRow(d, rowOf(d, "site1.VRN"));
        EXPECT_TRUE(d.item(Ids::kBrowserCopyId)->isEnabled());
        EXPECT_EQ(d.itemText(Ids::kBrowserNameId), "site1.VRN");
        QWidget* name = d.item(Ids::kBrowserNameId)->widget();
        name->setFocus();
        // Nine backspaces erase the nine characters of "site1.VRN" so that "SITE1" replaces it;
        // the result path shows the typed case kept and ".VRN" appended.
        for (int i = 0; i < 9; ++i)
            backspace(name);
        type(name, "SITE1");
        shoot("h20_file_browser_open_job.png");
        tapButton(d, plat::IDOK);
        EXPECT_TRUE(d.ended());
        // The script returns the dialog's own result, so doModal reports what the OK button set.
        return d.result();
    });
    ASSERT_EQ(browser.doModal(), plat::IDOK);
    // The result is in device form, with a leading backslash and backslash separators, not a host
    // path.
    EXPECT_EQ(browser.resultPath(), "\\CF\\SITE1.VRN");
    // The root chosen in the combo during the dialog, not the one it was constructed with.
    EXPECT_EQ(browser.storageRoot(), 0);
}

// A job the browser lists is the job Open Job opens, whatever bytes its name holds (a Latin-1 byte that
// is no UTF-8, UTF-8 letters beyond ASCII): picked by taps, it opens, and a save lands in that file with
// no other file beside it.
TEST_F(BrowserDialog, AJobListedUnderAnyBytesOpensFromOpenJobAndSavesInPlace) {
    // Each name gets its own round: a real job file is made as seed.VRN and then renamed, so the
    // odd name holds a valid job database.
    for (const char* bytes : {"j\304b.VRN", "J\303\266rg.VRN"}) {
        const std::string name = bytes;
        SCOPED_TRACE(name);
        openJob("\\CF\\seed.VRN");
        // Closed before the rename so the job file is not held open while it moves.
        jobdb::JobDatabase::instance().close();
        std::filesystem::rename(dir_.path() / "CF/seed.VRN", dir_.path() / "CF" / name);
        // Root 0 is CF, where the renamed job is the only file.
        DlgFileBrowser browser(nullptr, 0);
        runner_.push([&](plat::Dialog& d) {
            EXPECT_EQ(files(d).getItemCount(), 1);
            tapRow(d, 0);
            tapButton(d, plat::IDOK); // a message box ("... does not exist.") would go unscripted
            EXPECT_TRUE(d.ended());
            return d.result();
        });
        ASSERT_EQ(browser.doModal(), plat::IDOK);
        // No box came up without a script, so the OK on the tapped row found the file under the
        // same bytes the list showed.
        EXPECT_EQ(runner_.unscripted(), 0);
        EXPECT_EQ(browser.resultPath(), "\\CF\\" + name);
        // open returns 1 here on success; the note below is saved through the handle that this
        // open made.
        ASSERT_EQ(jobdb::JobDatabase::instance().open(browser.resultPath(), 0, 0), 1);
        ASSERT_EQ(jobdb::SaveJobNoteOp("saved in place").runSync(db(), 1), 1);
        jobdb::JobDatabase::instance().close();
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir_.path() / "CF"))
            names.push_back(entry.path().filename().string());
        // Only the listed name remains after close: no second file under a converted name and no
        // leftover beside it.
        EXPECT_EQ(names, std::vector<std::string>{name});
        // Opened read-only straight through SQLite rather than JobDatabase, so the check reads
        // what actually reached the file on disk.
        sqlite3* file = nullptr;
        ASSERT_EQ(sqlite3_open_v2((dir_.path() / "CF" / name).c_str(), &file, SQLITE_OPEN_READONLY, nullptr),
                  SQLITE_OK);
        sqlite3_stmt* s = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(file, "SELECT NOTE FROM T_JOB_NOTE;", -1, &s, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
        EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), "saved in place");
        sqlite3_finalize(s);
        sqlite3_close(file);
        // Removed so that the next round's seed.VRN is alone in CF and the count of 1 holds again.
        std::filesystem::remove(dir_.path() / "CF" / name);
    }
}

// The Size and Date cells show whole (a cut one would end in "..."): the date with its time, from a
// two-digit month, day and hour, the size of a file of some megabytes.
TEST_F(BrowserDialog, SizeAndDateShowWhole) {
    // 12345678 bytes gives a size of several megabytes, the width the size column must fit.
    write("CF/site1.VRN", std::string(12345678, 'x'));
    const std::time_t late = 1798484338; // 2026-12-28 18:58:58 UTC: two-digit hours in the zones near it
    const timespec times[2] = {{late, 0}, {late, 0}};
    // Sets both the access and the modification time to late; flag 0 follows symlinks.
    ASSERT_EQ(::utimensat(AT_FDCWD, (dir_.path() / "CF/site1.VRN").c_str(), times, 0), 0);
    DlgFileBrowser browser(nullptr, 0);
    runner_.push([&](plat::Dialog& d) {
        QTreeWidget* t = treeOf(d);
        const int row = rowOf(d, "site1.VRN");
        EXPECT_GE(row, 0);
        // Returns cancel instead of dereferencing a missing tree or row; the EXPECT above has
        // already failed.
        if (!t || row < 0) return plat::IDCANCEL;
        const std::string date = files(d).getItemText(row, 2);
        // m/d/yyyy h:mm:ss with every part at two digits counts 2+1+2+1+4+1+2+1+2+1+2 = 19
        // characters, the widest the date cell must hold.
        EXPECT_EQ(date.size(), 19u) << date << ": not the widest form, m/d/yyyy h:mm:ss of two-digit parts";
        // The cell's text as the list lays it out: inside the focus frame's margin on either side.
        const int margin = 2 * (t->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, t) + 1);
        const QFontMetrics metrics(t->font());
        // Columns 1 and 2 are the size and date cells; each text plus margin must fit its column
        // width.
        for (int column : {1, 2}) {
            const QString text = t->topLevelItem(row)->text(column);
            EXPECT_LE(metrics.horizontalAdvance(text) + margin, t->columnWidth(column)) << text.toStdString();
        }
        // The three columns within the list, beside its scroll bar.
        EXPECT_LE(t->columnWidth(0) + t->columnWidth(1) + t->columnWidth(2),
                  t->viewport()->width() - t->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, t));
        shoot("file_browser_date.png");
        return plat::IDCANCEL;
    });
    // The result is not checked; the script always closes with IDCANCEL.
    browser.doModal();
}

// Each failed file operation shows a box whose text ends up in told, in the order the actions ran.
// The files stay as they were, and only the new folder is added.
TEST_F(BrowserDialog, FileManagerRenameDeleteAndPasteReportTheirFailures) {
    write("CF/a.VRN", "content");
    write("CF/b.VRN");
    // open.VRN is created and left open by JobDatabase, which is what makes its deletion fail
    // below.
    openJob("\\CF\\open.VRN");
    DlgFileBrowser browser(nullptr, 0);
    runner_.push([&](plat::Dialog& d) {
        // Rename a.VRN to "..\x", then to the existing B.vrn.
        tapRow(d, rowOf(d, "a.VRN"));
        // Scripts are pushed before the tap that opens their dialog, and the runner hands them out
        // in order: first the rename prompt, then its error box.
        runner_.push([](plat::Dialog& p) {
            EXPECT_EQ(p.templateId(), Ids::kRenameFile);
            EXPECT_EQ(p.itemText(Ids::kNamePromptLabelId), "Enter new file name:");
            EXPECT_EQ(p.itemText(Ids::kNamePromptEditId), "a.VRN");
            // A name climbing out with "..", refused as invalid, so a.VRN keeps its name.
            p.item(Ids::kNamePromptEditId)->setWindowText("..\\x");
            tapButton(p, plat::IDOK);
            return p.result();
        });
        answerBoxes(1);
        tapButton(d, Ids::kBrowserRenameId);
        runner_.push([](plat::Dialog& p) {
            // B.vrn differs from the existing b.VRN only in case, yet it is reported as existing:
            // the check ignores case.
            p.item(Ids::kNamePromptEditId)->setWindowText("B.vrn");
            tapButton(p, plat::IDOK);
            return p.result();
        });
        answerBoxes(1);
        tapButton(d, Ids::kBrowserRenameId);

        // Copy a.VRN and paste it onto itself.
        tapButton(d, Ids::kBrowserCopyId);
        // Paste is enabled once a file has been copied.
        EXPECT_TRUE(d.item(Ids::kBrowserPasteId)->isEnabled());
        answerBoxes(1);
        // Pasting into the folder the copy came from targets the same file and is refused.
        tapButton(d, Ids::kBrowserPasteId);

        // The open job cannot be deleted.
        tapRow(d, rowOf(d, "open.VRN"));
        // Two boxes: the delete confirmation, answered yes, and then the error that the open file
        // is in use.
        answerBoxes(2);
        tapButton(d, Ids::kBrowserDeleteId);

        // A new folder, entered at once; shown in the file manager.
        runner_.push([](plat::Dialog& p) {
            EXPECT_EQ(p.itemText(Ids::kNamePromptLabelId), "Enter folder name:");
            p.item(Ids::kNamePromptEditId)->setWindowText("2024");
            tapButton(p, plat::IDOK);
            return p.result();
        });
        tapButton(d, Ids::kBrowserNewId);
        // The new folder is entered at once, and it is empty.
        EXPECT_EQ(files(d).getItemCount(), 0);
        tapButton(d, Ids::kBrowserUpId);
        // Back up in CF, All Files lists every file rather than only .VRN, for the file-manager
        // screenshot.
        tapButton(d, Ids::kBrowserAllFilesId);
        tapRow(d, rowOf(d, "a.VRN"));
        shoot("h20_file_browser_manager.png");
        return plat::IDCANCEL;
    });
    browser.doModal();
    EXPECT_EQ(told, (std::vector<std::string>{"Error renaming file: Invalid file name.",
                                              "Error renaming file: File already exists.",
                                              "Unable to copy file onto itself.",
                                              "Are you sure you want to delete open.VRN?",
                                              "Error deleting file: Code = 32 (the file is in use)"}));
    EXPECT_TRUE(std::filesystem::exists(dir_.path() / "CF/a.VRN"));
    EXPECT_TRUE(std::filesystem::exists(dir_.path() / "CF/open.VRN"));
    EXPECT_TRUE(std::filesystem::is_directory(dir_.path() / "CF/2024"));
    EXPECT_EQ(runner_.unscripted(), 0);
}

// New Job on USB: the typed "old" gets ".VRN" appended and matches an existing job. Answering no
// keeps the dialog open, and answering yes ends it. Neither answer removes or rewrites the file.
TEST_F(BrowserDialog, NewJobConfirmsAnOverwriteAndDeletesNothing) {
    write("USB/old.VRN", "keep");
    DlgNewJob browser(nullptr, 1);
    runner_.push([&](plat::Dialog& d) {
        EXPECT_EQ(d.itemText(DlgBase::kTitleId), "New Job");
        type(d.item(Ids::kBrowserNameId)->widget(), "old");
        // false makes the queued answer IDCANCEL, the no answer to the overwrite question.
        answerBoxes(1, false);
        tapButton(d, plat::IDOK);
        EXPECT_FALSE(d.ended());
        answerBoxes(1, true);
        tapButton(d, plat::IDOK);
        EXPECT_TRUE(d.ended());
        return d.result();
    });
    ASSERT_EQ(browser.doModal(), plat::IDOK);
    EXPECT_EQ(told, (std::vector<std::string>(2, "Overwrite old.VRN?")));
    EXPECT_EQ(browser.resultPath(), "\\USB\\old.VRN");
    std::ifstream in(dir_.path() / "USB/old.VRN");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep");
}

// The capture browser lists a.pcap and b.CAP but not c.VRN, so its extension match ignores case.
// It has no All Files button.
TEST_F(BrowserDialog, CaptureBrowserListsOnlyCapturesAndMediumRemovalIsSurvived) {
    write("CF/a.pcap");
    write("CF/b.CAP");
    write("CF/c.VRN");
    DlgOpenPcap browser(nullptr, 0);
    runner_.push([&](plat::Dialog& d) {
        EXPECT_EQ(d.templateId(), Ids::kPcapBrowser);
        EXPECT_EQ(d.itemText(DlgBase::kTitleId), "Open PCAP File");
        EXPECT_EQ(d.item(Ids::kBrowserAllFilesId), nullptr);
        EXPECT_EQ(files(d).getItemCount(), 2);
        // Removing CF while the dialog is shown stands in for the medium being pulled.
        std::filesystem::remove_all(dir_.path() / "CF");
        tapButton(d, Ids::kBrowserRootId); // refills from the missing medium
        EXPECT_EQ(files(d).getItemCount(), 0);
        // Typing "a" yields "a.PCAP" (extension appended in upper case); since a capture must
        // exist, OK only shows a box and leaves the dialog open.
        type(d.item(Ids::kBrowserNameId)->widget(), "a");
        answerBoxes(1);
        tapButton(d, plat::IDOK);
        EXPECT_FALSE(d.ended());
        // OK did not end the dialog, so the script closes it with cancel.
        return plat::IDCANCEL;
    });
    EXPECT_EQ(browser.doModal(), plat::IDCANCEL);
    EXPECT_EQ(told, std::vector<std::string>{"a.PCAP does not exist."});
}

// The notes dialog sits at the top-left with the on-screen keyboard shown, starting at x 0 with
// its bottom edge at 600. Clear empties only the edit: cancelling afterwards keeps the original
// note. A second dialog appends typed text, and OK returns it.
TEST_F(BrowserDialog, NotesClearThenCancelKeepsTheNoteAndTheKeyboardSitsBelow) {
    DlgJobNotes notes(nullptr, "first line");
    runner_.push([&](plat::Dialog& d) {
        EXPECT_EQ(d.itemText(DlgBase::kTitleId), "Job Notes");
        EXPECT_EQ(d.windowRect().left, 0);
        EXPECT_EQ(d.windowRect().top, 0);
        EXPECT_TRUE(plat::InputPanel::instance().isShown());
        int x = -1, y = -1, w = 0, h = 0;
        plat::InputPanel::instance().getPosition(x, y);
        plat::InputPanel::instance().getSize(w, h);
        EXPECT_EQ(x, 0);
        EXPECT_EQ(y, 600 - h);
        EXPECT_TRUE(d.item(Ids::kNotesEditId)->hasFocus());
        tapButton(d, Ids::kNotesClearId);
        // The edit is empty right after Clear, yet note() below still returns the text from
        // before, because cancel keeps nothing.
        EXPECT_EQ(d.itemText(Ids::kNotesEditId), "");
        return plat::IDCANCEL;
    });
    EXPECT_EQ(notes.doModal(), plat::IDCANCEL);
    EXPECT_EQ(notes.note(), "first line");

    DlgJobNotes edited(nullptr, "first line");
    runner_.push([&](plat::Dialog& d) {
        QWidget* edit = d.item(Ids::kNotesEditId)->widget();
        // Ctrl+End puts the cursor after the existing text, so the typing below appends rather
        // than inserts.
        QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
        QApplication::sendEvent(edit, &end);
        type(edit, " and 'more'");
        shoot("h20_job_notes.png");
        tapButton(d, plat::IDOK);
        return d.result();
    });
    EXPECT_EQ(edited.doModal(), plat::IDOK);
    // The quotes come back unchanged in note().
    EXPECT_EQ(edited.note(), "first line and 'more'");
}

// Cancel leaves the live sequence's target in place; OK clears both its target and its sequence
// id.
TEST_F(BrowserDialog, ChangeTargetYesDiscardsTheOpenSequence) {
    WireMaskTarget target("Desk", 0xFF, 3);
    // Sequence id 5 and a target address are set first, so the reset to null and 0 after OK is
    // visible.
    jobdb::LiveSequence.setIdentity("seq", 5, {}, &target, 0);
    DlgChangeTarget no(nullptr);
    runner_.push([&](plat::Dialog& d) {
        // Only a fragment of the prompt text is matched.
        EXPECT_NE(d.itemText(Ids::kChangeTargetTextId).find("must be closed"), std::string::npos);
        tapButton(d, plat::IDCANCEL);
        return d.result();
    });
    EXPECT_EQ(no.doModal(), plat::IDCANCEL);
    // The live sequence still points at this local target after cancel.
    EXPECT_EQ(jobdb::LiveSequence.getTarget(), &target);
    DlgChangeTarget yes(nullptr);
    runner_.push([&](plat::Dialog& d) {
        tapButton(d, plat::IDOK);
        return d.result();
    });
    EXPECT_EQ(yes.doModal(), plat::IDOK);
    EXPECT_EQ(jobdb::LiveSequence.getTarget(), nullptr);
    EXPECT_EQ(jobdb::LiveSequence.getSequenceId(), 0);
}
