/*
 * Runs the save dialog: onInitDialog fills the header and the labels of the what and how choices
 * from the job, live sequence and settings. onOK then reads the checked buttons and hands them to
 * save, which picks one of three database ops on LiveSequence under sequenceId_. The stage and
 * test kind are read again at save time rather than kept from init.
 */
#include "screens/sequence/dialogs/DlgSaveSequenceData.h"

#include "screens/sequence/dialogs/MainWindowModal.h"
#include "screens/sequence/dialogs/SequenceHeader.h"

#include "core/model/ActiveTestKind.h"
#include "jobdb/JobDatabase.h"
#include "jobdb/SaveSequenceOp.h"
#include "jobdb/SaveStageOp.h"
#include "jobdb/SaveTestStageOp.h"
#include "jobdb/SequenceGlobals.h"
#include "platform/gui/GuiMessages.h"
#include "platform/gui/RadioButton.h"
#include "ui/DlgMessageOK.h"
#include "ui/ShellSettings.h"

#include <string_view>
#include <utility>

DlgSaveSequenceData::DlgSaveSequenceData(std::int64_t sequenceId, std::string sequenceName,
                                         plat::Window* parent)
    : DlgPopup(kDialogId, parent), sequenceId_(sequenceId), sequenceName_(std::move(sequenceName)) {
    SequenceTemplates::registerAll();
}

bool DlgSaveSequenceData::isChecked(int id) const {
    const auto* r = dynamic_cast<const plat::RadioButton*>(item(id));
    return r && r->getCheck();
}

void DlgSaveSequenceData::chooseHow(int id) {
    // The three ids are walked one by one and not as a range, so exactly the id passed ends up
    // checked and the others are cleared.
    for (int how : {kUnsavedOnly, kUnsavedAndEmpty, kAllData})
        if (auto* r = dynamic_cast<plat::RadioButton*>(item(how))) r->setCheck(how == id);
}

std::string DlgSaveSequenceData::jobName(const std::string& path) {
    if (path.empty()) return "< unnamed >";
    const auto slash = path.rfind('\\');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    constexpr std::string_view blanks = " \t\r\n\v\f";
    const auto first = name.find_first_not_of(blanks);
    if (first == std::string::npos) return {};
    // find_last_not_of cannot fail here because the first search found a character that is not
    // blank.
    return name.substr(first, name.find_last_not_of(blanks) - first + 1);
}

bool DlgSaveSequenceData::onInitDialog() {
    DlgPopup::onInitDialog();
    attachOwnerDrawButton(ok_, plat::IDOK);
    attachOwnerDrawButton(cancel_, plat::IDCANCEL);
    placeTopLeft(false);
    const SequenceHeader h = SequenceHeader::current();
    // The tabs and CRLF pairs set the four header lines in one control.
    setControlText(kHeaderId, "Job       \t" + jobName(jobdb::JobDatabase::instance().getPath()) +
                                  "\r\nLocation \t" + h.location + "\r\nTarget   \t" + h.target +
                                  "\r\nSequence   \t" + sequenceName_);
    const int stage = ShellSettings::instance().currentStage.get();
    const int kind = ActiveTestKind.get();
    const std::string test = SequenceHeader::testText(kind);
    // The stage named with the test is the one whose block holds it, the stage the save writes.
    setControlText(kTestData, SequenceHeader::stageText(SequenceHeader::stageOfTest(kind, stage)) + " " + test);
    setControlText(kStageData, SequenceHeader::stageText(stage) + " stage data");
    // Without an active sequence test (codes outside 12..19), the test choice is disabled and the
    // stage choice is checked instead, so a disabled button is never the selected one.
    if (test.empty()) {
        if (plat::Control* c = item(kTestData)) c->setEnabled(false);
        checkRadioButton(kTestData, kSequenceData, kStageData);
    } else {
        checkRadioButton(kTestData, kSequenceData, kTestData);
    }
    chooseHow(kAllData);
    return true;
}

// Without a database handle nothing is written and false is returned. Each op counts as a success
// only when run returns exactly 1.
bool DlgSaveSequenceData::save(int what, int unsavedOnly, int unsavedAndEmpty) {
    sqlite3* db = jobdb::JobDatabase::instance().getHandle();
    if (!db) return false;
    jobdb::SequenceResults& live = jobdb::LiveSequence;
    const int stage = ShellSettings::instance().currentStage.get();
    const int kind = ActiveTestKind.get();
    if (what == kTestData)
        return jobdb::SaveTestStageOp(sequenceId_, unsavedOnly, unsavedAndEmpty, live,
                                      SequenceHeader::stageOfTest(kind, stage), kind)
                   .run(db, 1) == 1;
    if (what == kStageData)
        return jobdb::SaveStageOp(sequenceId_, unsavedOnly, unsavedAndEmpty, live, stage).run(db, 1) == 1;
    return jobdb::SaveSequenceOp(sequenceId_, unsavedOnly, unsavedAndEmpty, live).run(db, 1) == 1;
}

void DlgSaveSequenceData::onOK() {
    // When neither the test nor the stage button is checked, the whole sequence is saved.
    const int what = isChecked(kTestData) ? kTestData : isChecked(kStageData) ? kStageData : kSequenceData;
    if (save(what, isChecked(kUnsavedOnly) ? 1 : 0, isChecked(kUnsavedAndEmpty) ? 1 : 0)) {
        endDialog(plat::IDOK);
        return;
    }
    DlgMessageOK box(kFailure, this);
    runThroughMainWindow(box);
    // Failure ends with IDCANCEL, which the calling prompt treats as not saved.
    endDialog(plat::IDCANCEL);
}
