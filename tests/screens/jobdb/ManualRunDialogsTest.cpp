/*
 * Tests the manual-run Save and Retrieve dialogs as ManualRunDialogs opens them. They cover which
 * result comes back without a job, without runs or with an unreadable run table, that every test
 * kind's Delete removes only rows of its own table, and the mode and title each variant reports.
 * They also take screenshots of both modes. Runs are stored through the fixture's addRun with
 * fixed dates, and each dialog is driven by a script pushed on the runner before the call that
 * opens it.
 */
#include "tests/screens/jobdb/JobDialogFixture.h"

#include "platform/gui/Surface.h"
#include "screens/jobdb/DlgRetrieveAudioData.h"
#include "screens/jobdb/DlgSaveRFSpectrumData.h"
#include "screens/jobdb/ManualRunDialogs.h"

#include <array>
#include <functional>

using namespace jobdb;
using Kind = ManualResults::Test;
using Result = ManualRunDialogs::Result;

TEST_F(JobDialogTest, NothingIsShownWithoutAJobOrWhenTheRunsCannotBeListed) {
    // With no job open, neither call shows a dialog; both report NoJob.
    EXPECT_EQ(ManualRunDialogs::saveRun(Kind::Dmm, nullptr).result, Result::NoJob);
    EXPECT_EQ(ManualRunDialogs::retrieveRun(Kind::Fdr, nullptr).result, Result::NoJob);

    openJob("\\CF\\site.VRN");
    // A job without any run: Retrieve has nothing to offer; Save still lists (nothing) and asks a name.
    EXPECT_EQ(ManualRunDialogs::retrieveRun(Kind::Nljd, nullptr).result, Result::NoRuns);
    // The only dialog the test shows: Save with an empty list, answered cancel. Retrieve returned
    // NoRuns without showing anything.
    runner_.pushResult(plat::IDCANCEL);
    EXPECT_EQ(ManualRunDialogs::saveRun(Kind::Nljd, nullptr).result, Result::Cancelled);

    // A run table the list cannot read: the database's own words come back.
    exec("CREATE TABLE T_DMM_MANUAL (X INTEGER);");
    // A table under the DMM run table's name but lacking its columns makes both modes fail at
    // listing and return the SQLite message. Neither shows a dialog, so templatesSeen holds only
    // the Save dialog from above.
    for (auto run : {&ManualRunDialogs::saveRun, &ManualRunDialogs::retrieveRun}) {
        const auto out = run(Kind::Dmm, nullptr);
        EXPECT_EQ(out.result, Result::ListFailed);
        EXPECT_NE(out.error.find("no such column"), std::string::npos) << out.error;
    }
    EXPECT_EQ(runner_.templatesSeen().size(), 1u);
}

// One run sits in each of the six tables, and the loop deletes through each kind in turn. After
// step i, tables 0 to i are empty and the later ones still hold their run, so a delete that
// reached another table would show.
TEST_F(JobDialogTest, EveryTestsDialogDeletesFromItsOwnRuns) {
    openJob("\\CF\\site.VRN");
    addRun(jobdb::ManualResults::Test::Audio, "run", "20240309100507000");
    addRun(jobdb::ManualResults::Test::Dmm, "run", "20240309100507000");
    addRun(jobdb::ManualResults::Test::Fdr, "run", "20240309100507000");
    addRun(jobdb::ManualResults::Test::Nljd, "run", "20240309100507000");
    addRun(jobdb::ManualResults::Test::RfLevel, "run", "20240309100507000");
    addRun(jobdb::ManualResults::Test::RfSpectrum, "run", "20240309100507000");
    const std::array<std::function<int()>, 6> counts = {
        [this] { return countRuns(jobdb::ManualResults::Test::Audio); },
        [this] { return countRuns(jobdb::ManualResults::Test::Dmm); },
        [this] { return countRuns(jobdb::ManualResults::Test::Fdr); },
        [this] { return countRuns(jobdb::ManualResults::Test::Nljd); },
        [this] { return countRuns(jobdb::ManualResults::Test::RfLevel); },
        [this] { return countRuns(jobdb::ManualResults::Test::RfSpectrum); },
    };
    const Kind order[] = {Kind::Audio, Kind::Dmm, Kind::Fdr, Kind::Nljd, Kind::RfLevel, Kind::RfSpectrum};
    for (std::size_t i = 0; i < 6; ++i) {
        // Odd steps use Save: Dmm, Nljd and RfSpectrum go through Save, and Audio, Fdr and RfLevel
        // through Retrieve.
        const bool save = i % 2 == 1; // both modes delete
        std::string title;
        runner_.push([&](plat::Dialog& d) {
            title = d.itemText(DlgBase::kTitleId);
            tapRow(d, 0);
            tapButton(d, DlgRetrieveData::kDeleteId);
            // The deleted row leaves the list at once; it held the only run.
            EXPECT_EQ(listOf(d).getItemCount(), 0);
            return plat::IDCANCEL;
        });
        const auto out = save ? ManualRunDialogs::saveRun(order[i], nullptr)
                              : ManualRunDialogs::retrieveRun(order[i], nullptr);
        EXPECT_EQ(out.result, Result::Cancelled);
        EXPECT_EQ(title, save ? "Save Data" : "Retrieve Data");
        for (std::size_t k = 0; k < 6; ++k)
            EXPECT_EQ(counts[k](), k <= i ? 0 : 1) << "after deleting through test " << i << ", table " << k;
    }
}

// Variants built directly: Retrieve needs the name to exist (1), Save does not (0) and takes any
// name, such as "x".
TEST_F(JobDialogTest, VariantsAnswerTheirModeAndTitle) {
    DlgRetrieveAudioData retrieve(nullptr);
    DlgSaveRFSpectrumData save(nullptr);
    EXPECT_EQ(retrieve.mustExist(), 1);
    EXPECT_EQ(retrieve.getTitle(), "Retrieve Data");
    EXPECT_EQ(save.mustExist(), 0);
    EXPECT_EQ(save.getTitle(), "Save Data");
    EXPECT_EQ(save.acceptName("x"), 1);
    // No job: the job line says so, and a deletion has no job to act on.
    std::string line;
    runner_.push([&](plat::Dialog& d) {
        line = d.itemText(DlgRetrieveData::kJobLineId);
        return plat::IDCANCEL;
    });
    EXPECT_EQ(retrieve.doModal(), plat::IDCANCEL);
    EXPECT_EQ(line, "< empty >");
    // Without a job, deleteRecord returns 0 and the row id stays 0.
    EXPECT_EQ(retrieve.deleteRecord(RunHeader{1, "x", {}}), 0);
    EXPECT_EQ(retrieve.getRowId(), 0);
}

// Three DMM runs, two of them named alike, fill the list for the Retrieve screenshot with row 1
// tapped and for the Save screenshot with a typed name; no box comes up unscripted in either mode.
TEST_F(JobDialogTest, ScreenshotsOfBothModes) {
    openJob("\\USB\\jobs\\Site 12.VRN");
    addRun(jobdb::ManualResults::Test::Dmm, "Pole 7", "20240309100507000");
    addRun(jobdb::ManualResults::Test::Dmm, "Cable A", "20251231000059000");
    addRun(jobdb::ManualResults::Test::Dmm, "Cable A", "20251230142233000");
    auto shoot = [](const std::string& name) {
        QApplication::processEvents();
        const std::string path = guitest::outPath(name);
        EXPECT_TRUE(plat::Surface::savePng(path)) << path;
        return plat::IDCANCEL;
    };
    runner_.push([&](plat::Dialog& d) {
        tapRow(d, 1);
        return shoot("jobdb_retrieve_data.png");
    });
    ManualRunDialogs::retrieveRun(Kind::Dmm, nullptr);
    runner_.push([&](plat::Dialog& d) {
        type(d.item(DlgRetrieveData::kNameId)->widget(), "Pole 8");
        return shoot("jobdb_save_data.png");
    });
    ManualRunDialogs::saveRun(Kind::Dmm, nullptr);
    EXPECT_EQ(runner_.unscripted(), 0);
}
