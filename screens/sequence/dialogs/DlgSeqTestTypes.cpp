/*
 * Edits the six DMM test-type codes of the live sequence. Each combo box's index equals its code:
 * 0 None, 1 Balanced or All Wires, 2 All Pairs. kIds and codeOf list the tests in the same order,
 * VDC first, so one index selects the control and the field alike. opened_ holds the codes at open
 * for Cancel, current_ holds the codes the presets are taken from, and changes are written to
 * LiveSequence as they are made.
 */
#include "screens/sequence/dialogs/DlgSeqTestTypes.h"

#include "core/startup/Device.h"
#include "jobdb/SequenceGlobals.h"
#include "platform/gui/GuiMessages.h"
#include "ui/AppFonts.h"

using Choices = SeqDmmPass::Choices;

namespace {

constexpr int kIds[] = {DlgSeqTestTypes::kVdc, DlgSeqTestTypes::kVac, DlgSeqTestTypes::kRes,
                        DlgSeqTestTypes::kCap, DlgSeqTestTypes::kIdc, DlgSeqTestTypes::kIac};

// index must be 0..5; no bounds check is made.
std::int32_t& codeOf(Choices& c, int index) {
    std::int32_t* codes[] = {&c.vdc, &c.vac, &c.res, &c.cap, &c.idc, &c.iac};
    return *codes[index];
}

int indexOf(int id) {
    for (int i = 0; i < 6; ++i)
        if (kIds[i] == id) return i;
    return -1;
}

} // namespace

DlgSeqTestTypes::DlgSeqTestTypes(std::int64_t sequenceId, plat::Window* parent)
    : DlgPopup(kDialogId, parent), sequenceId_(sequenceId) {
    SequenceTemplates::registerAll();
}

bool DlgSeqTestTypes::onInitDialog() {
    DlgPopup::onInitDialog();
    attachOwnerDrawButton(ok_, plat::IDOK);
    attachOwnerDrawButton(cancel_, plat::IDCANCEL);
    setControlText(T::kTypesResLabelId, "RES (\u03A9) Pairs to Test");
    setControlFont(kCaution, AppFonts::tahoma10Bold(), false);
    opened_ = current_ = Choices::of(jobdb::LiveSequence);
    for (int i = 0; i < 6; ++i) {
        plat::ComboBox& c = combos_[static_cast<std::size_t>(i)];
        attachControl(c, kIds[i]);
        c.resetContent();
        c.addString("None");
        // The four pair tests get three choices, and IDC and IAC get two.
        if (i < 4) {
            c.addString("Balanced");
            c.addString("All Pairs");
        } else {
            c.addString("All Wires");
        }
        c.setCurSel(codeOf(current_, i));
    }
    setControlText(kCaution, " ");
    return true;
}

void DlgSeqTestTypes::onChoice(int id) {
    const int i = indexOf(id);
    if (i < 0) return;
    const int sel = combos_[static_cast<std::size_t>(i)].getCurSel();
    if (sel < 0) return;
    if (id == kRes) {
        // The other five as the live sequence has them now; VDC follows RES upwards, VAC never.
        const std::int32_t res = sel;
        current_ = Choices::of(jobdb::LiveSequence);
        current_.res = res;
        bool raised = false;
        if (res == 2 && current_.vdc != 2) {
            current_.vdc = 2;
            raised = true;
        } else if (res == 1 && current_.vdc == 0) {
            current_.vdc = 1;
            raised = true;
        }
        if (raised) {
            combos_[0].setCurSel(current_.vdc);
            // Only the VDC and RES codes are written back here. current_ takes the other four from
            // the live sequence rather than from earlier edits.
            jobdb::LiveSequence.setVdcPairSet(current_.vdc);
        }
        setControlText(kCaution, raised ? kRaised : "");
        jobdb::LiveSequence.setResPairSet(res);
        return;
    }
    // Every other test updates both current_ and the live codes. The live sequence is read fresh
    // first, so only this one code changes there.
    codeOf(current_, i) = sel;
    Choices live = Choices::of(jobdb::LiveSequence);
    codeOf(live, i) = sel;
    live.storeIn(jobdb::LiveSequence);
    if (id == kVdc) {
        const std::int32_t res = live.res;
        const char* caution = "";
        // Lowering VDC never lowers RES; it only shows a caution. For example, RES 2 with VDC 1
        // shows the All Pairs caution, and RES 1 with VDC 0 shows the Balanced one.
        if (res == 2 && sel != 2) caution = kCautionAllPairs;
        else if (res == 1 && sel == 0) caution = kCautionBalanced;
        setControlText(kCaution, caution);
    }
}

void DlgSeqTestTypes::savePreset(int row) {
    // Only the table in memory changes; the file is written by "Restore" alone.
    BalancedPairs& t = Device::instance().balancedPairs;
    for (int i = 0; i < 6; ++i)
        t.setTestType(row, i, codeOf(current_, i));
}

void DlgSeqTestTypes::restoreDefaults() {
    BalancedPairs& t = Device::instance().balancedPairs;
    // Both presets get the same defaults, except IDC, which is 1 for PHONE and 0 for BLOCK.
    for (int row : {BalancedPairs::Block, BalancedPairs::Phone}) {
        t.setTestType(row, BalancedPairs::Vdc, 1);
        t.setTestType(row, BalancedPairs::Vac, 0);
        t.setTestType(row, BalancedPairs::Res, 1);
        t.setTestType(row, BalancedPairs::Cap, 0);
        t.setTestType(row, BalancedPairs::Iac, 0);
        t.setTestType(row, BalancedPairs::Idc, row == BalancedPairs::Phone ? 1 : 0);
    }
    t.saveTestTypes();
}

void DlgSeqTestTypes::onCommand(int id, int code) {
    // Selection changes go to onChoice only for the six combo ids.
    if (code == plat::CBN_SELCHANGE && indexOf(id) >= 0) {
        onChoice(id);
        return;
    }
    if (code == plat::BN_CLICKED) {
        if (id == kSavePhone) return savePreset(BalancedPairs::Phone);
        if (id == kSaveBlock) return savePreset(BalancedPairs::Block);
        if (id == kRestore) return restoreDefaults();
    }
    DlgPopup::onCommand(id, code);
}

void DlgSeqTestTypes::onCancel() {
    // All six codes are put back in the live sequence, including any VDC raised by a RES choice,
    // before the base cancel closes the dialog.
    current_ = opened_;
    opened_.storeIn(jobdb::LiveSequence);
    DlgPopup::onCancel();
}
