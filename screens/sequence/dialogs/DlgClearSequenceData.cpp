/*
 * Asks what to clear for the live sequence: the current test's data, the current stage's data or
 * the whole sequence. It also asks where: memory only, or memory and the job database file. On OK
 * the file is cleared first, through one jobdb operation for each choice. Memory is cleared only
 * if that step succeeded; a failure is reported in a message box. A sequence id of 0 disables the
 * file choice.
 */
#include "screens/sequence/dialogs/DlgClearSequenceData.h"

#include "screens/sequence/dialogs/SequenceHeader.h"

#include "core/model/ActiveTestKind.h"
#include "jobdb/ClearSequenceDataOp.h"
#include "jobdb/DeleteStageOp.h"
#include "jobdb/DeleteTestStageOp.h"
#include "jobdb/JobDatabase.h"
#include "jobdb/SequenceGlobals.h"
#include "platform/base/UiBridge.h"
#include "platform/gui/GuiMessages.h"
#include "platform/gui/RadioButton.h"
#include "ui/DlgMessageOK.h"
#include "ui/ShellSettings.h"

DlgClearSequenceData::DlgClearSequenceData(std::int64_t sequenceId, plat::Window* parent)
    : DlgPopup(kDialogId, parent), sequenceId_(sequenceId) {
    SequenceTemplates::registerAll();
}

bool DlgClearSequenceData::isChecked(int id) const {
    // A missing control, or one that is not a radio button, counts as unchecked.
    const auto* r = dynamic_cast<const plat::RadioButton*>(item(id));
    return r && r->getCheck();
}

bool DlgClearSequenceData::onInitDialog() {
    DlgPopup::onInitDialog();
    attachOwnerDrawButton(ok_, plat::IDOK);
    attachOwnerDrawButton(cancel_, plat::IDCANCEL);
    placeTopLeft(false);
    if (sequenceId_ == 0)
        if (plat::Control* c = item(kMemoryAndFile)) c->setEnabled(false);
    const SequenceHeader h = SequenceHeader::current();
    setNamedTitle(
        [](const std::vector<std::string>& n) {
            return "Clear Sequence Data for Location " + n[0] + ", Target " + n[1];
        },
        {h.location, h.target});
    const int stage = ShellSettings::instance().currentStage.get();
    const int kind = ActiveTestKind.get();
    const std::string test = SequenceHeader::testText(kind);
    // The test's own stage comes from the test kind and the current stage, and may differ from the
    // current stage.
    const std::string stageName = SequenceHeader::stageText(SequenceHeader::stageOfTest(kind, stage));
    setControlText(kTestData, stageName + " " + test);
    setControlText(kStageData, SequenceHeader::stageText(stage) + " stage data");
    // Without a test name the test choice is disabled and stage data is preselected.
    if (test.empty()) {
        if (plat::Control* c = item(kTestData)) c->setEnabled(false);
        checkRadioButton(kTestData, kSequenceData, kStageData);
    } else {
        checkRadioButton(kTestData, kSequenceData, kTestData);
    }
    // Memory only is the default.
    checkRadioButton(kMemoryOnly, kMemoryAndFile, kMemoryOnly);
    return true;
}

void DlgClearSequenceData::tell(const char* text) {
    // Without a main window the message is dropped; the box lives in this frame only for the call.
    if (!plat::mainWindow()) return;
    DlgMessageOK box(text, this);
    plat::sendMessage(plat::mainWindow(), plat::WM_APP_RUN_MODAL, 0,
                      reinterpret_cast<plat::LParam>(static_cast<plat::ModalRequest*>(&box)));
}

bool DlgClearSequenceData::clearInFile(int what, int stage, int testCode) {
    sqlite3* db = jobdb::JobDatabase::instance().getHandle();
    // No database handle counts as a failure, which onOK reports.
    if (!db) return false;
    if (what == kTestData) {
        // The file's rows of the same stage whose block the memory clears.
        jobdb::DeleteTestStageOp op(sequenceId_, jobdb::LiveSequence, SequenceHeader::stageOfTest(testCode, stage),
                                    testCode);
        return op.run(db, 1) == 1;
    }
    if (what == kStageData) {
        jobdb::DeleteStageOp op(sequenceId_, jobdb::LiveSequence, stage);
        return op.run(db, 1) == 1;
    }
    // The sequence's row and note stay: the row is still the live sequence's identity.
    jobdb::ClearSequenceDataOp op(sequenceId_, jobdb::LiveSequence);
    return op.run(db, 1) == 1;
}

void DlgClearSequenceData::clearInMemory(int what, int stage, int testCode) {
    if (what == kTestData) {
        const auto family = jobdb::familyOfTestCode(testCode);
        const int at = SequenceHeader::stageOfTest(testCode, stage);
        // An unknown test code or a stage outside 0 to 4 clears nothing.
        if (!family || at < 0 || at > 4) return;
        if (jobdb::ResultBlock* block = jobdb::LiveSequence.stageAt(at).block(*family)) block->clear(1);
        return;
    }
    if (what == kStageData) {
        if (stage >= 0 && stage <= 4) jobdb::LiveSequence.stageAt(stage).clear(1);
        return;
    }
    jobdb::LiveSequence.clear(1);
}

void DlgClearSequenceData::onOK() {
    // Test data is checked first, then stage data; otherwise the whole sequence is cleared.
    const int what = isChecked(kTestData) ? kTestData : isChecked(kStageData) ? kStageData : kSequenceData;
    // The file is touched only for a nonzero sequence id with memory-and-file checked.
    const bool inFile = sequenceId_ != 0 && isChecked(kMemoryAndFile);
    const int stage = ShellSettings::instance().currentStage.get();
    const int testCode = ActiveTestKind.get();
    // A failed clear in the file is said and clears nothing in memory; the dialog ends with OK
    // either way, the message being what tells the operator.
    if (inFile && !clearInFile(what, stage, testCode)) {
        tell(kFailure);
        endDialog(plat::IDOK);
        return;
    }
    clearInMemory(what, stage, testCode);
    endDialog(plat::IDOK);
}
