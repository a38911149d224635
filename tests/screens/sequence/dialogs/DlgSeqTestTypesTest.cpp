// The test types dialog: choices reach the live sequence at once, RES raises VDC with it and says so,
// VDC under RES shows a caution, the presets are kept in memory and put back to the defaults (written
// to TTYPES.DAT), and Cancel restores the six codes the dialog opened with.

#include "tests/platform/gui/GuiTestApp.h"

#include "core/startup/Device.h"
#include "jobdb/SequenceGlobals.h"
#include "platform/base/DeviceFileSystem.h"
#include "platform/gui/ComboBox.h"
#include "platform/gui/GuiMessages.h"
#include "platform/gui/ScriptedModalRunner.h"
#include "platform/gui/Surface.h"
#include "screens/sequence/dialogs/DlgSeqTestTypes.h"
#include "ui/AppFonts.h"

#include <filesystem>
#include <functional>
#include <unistd.h>

namespace {

using TypesDlg = DlgSeqTestTypes;
using Choices = SeqDmmPass::Choices;

// Fixture that runs DlgSeqTestTypes against a throwaway device file system. Presets written by
// Restore land in a per-run folder, and the live sequence starts from known codes.
class SeqTestTypesTest : public guitest::GuiTest {
protected:
    void SetUp() override {
        guitest::GuiTest::SetUp();
        AppFonts::create();
        // The process id keeps concurrent runs out of each other's folder. The remove_all clears
        // whatever an interrupted earlier run left behind before prepare() builds the folder
        // again.
        root = std::filesystem::temp_directory_path() / ("vorne-seqtypes-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root);
        fs = std::make_shared<plat::DeviceFileSystem>(root);
        ASSERT_TRUE(fs->prepare().ok());
        // Made current before loadTestTypes, so the presets are loaded while this file system is
        // the current one.
        plat::DeviceFileSystem::setCurrent(fs);
        Device::instance().balancedPairs.loadTestTypes();
        // Every test opens the dialog on these six codes, and Cancel is checked against exactly
        // this tuple.
        Choices{1, 0, 1, 0, 0, 0}.storeIn(jobdb::LiveSequence);
    }
    void TearDown() override {
        // The default codes go back into the shared live sequence before the file system is unset
        // and its folder removed, so a later test sees neither.
        Choices{}.storeIn(jobdb::LiveSequence);
        plat::DeviceFileSystem::setCurrent(nullptr);
        std::filesystem::remove_all(root);
        guitest::GuiTest::TearDown();
    }
    // Runs the dialog with `work` done on it, then closes with `close` (IDOK or IDCANCEL).
    int run(const std::function<void(TypesDlg&)>& work, int close) {
        // The step captures by reference. It is safe only because it runs inside runModal below,
        // while `work` and `close` are still alive.
        runner.push([&](plat::Dialog& d) {
            work(dynamic_cast<TypesDlg&>(d));
            d.sendMessage(plat::WM_COMMAND, plat::makeWParam(close, plat::BN_CLICKED), 0);
            return d.result();
        });
        TypesDlg dialog(0, nullptr);
        return dialog.runModal();
    }
    static void choose(TypesDlg& d, int id, int code) {
        // The selection is changed first, then CBN_SELCHANGE is sent by hand. That notification is
        // what makes the dialog write the code into the live sequence and refresh the caution.
        dynamic_cast<plat::ComboBox*>(d.item(id))->setCurSel(code);
        d.sendMessage(plat::WM_COMMAND, plat::makeWParam(id, plat::CBN_SELCHANGE), 0);
    }
    static void click(TypesDlg& d, int id) {
        d.sendMessage(plat::WM_COMMAND, plat::makeWParam(id, plat::BN_CLICKED), 0);
    }
    // Reads the codes back from the live sequence, so the checks see what the dialog has already
    // stored, not what its combo boxes show.
    static Choices live() { return Choices::of(jobdb::LiveSequence); }

    std::filesystem::path root;
    std::shared_ptr<plat::DeviceFileSystem> fs;
    plat::ScriptedModalRunner runner;
};

} // namespace

// The checks pin down the field order: the first code is VDC, the third RES and the sixth IAC.
// Choosing VDC 1 under RES 2 yields {1,0,2,…}, which rules out VDC being third.
TEST_F(SeqTestTypesTest, ResRaisesVdcAndVdcUnderResShowsACaution) {
    run(
        [&](TypesDlg& d) {
            EXPECT_EQ(d.itemText(TypesDlg::kCaution), " ");
            choose(d, TypesDlg::kRes, 2); // Balanced VDC goes to All Pairs with RES
            EXPECT_EQ(live(), (Choices{2, 0, 2, 0, 0, 0}));
            EXPECT_EQ(dynamic_cast<plat::ComboBox*>(d.item(TypesDlg::kVdc))->getCurSel(), 2);
            EXPECT_EQ(d.itemText(TypesDlg::kCaution), TypesDlg::kRaised);
            guitest::pumpFor(50);
            plat::Surface::savePng(guitest::outPath("seq_test_types.png"));
            choose(d, TypesDlg::kRes, 1); // VDC All Pairs already covers Balanced: no change, no text
            EXPECT_EQ(live().vdc, 2);
            EXPECT_EQ(d.itemText(TypesDlg::kCaution), "");
            // VDC set to Balanced while RES is All Pairs, so the Balanced caution replaces the
            // empty text.
            choose(d, TypesDlg::kVdc, 0);
            EXPECT_EQ(live().vdc, 0);
            EXPECT_EQ(d.itemText(TypesDlg::kCaution), TypesDlg::kCautionBalanced);
            choose(d, TypesDlg::kRes, 2);
            // RES goes back to 2 first, so VDC 1 now sits under it and the All Pairs caution
            // shows.
            choose(d, TypesDlg::kVdc, 1);
            EXPECT_EQ(d.itemText(TypesDlg::kCaution), TypesDlg::kCautionAllPairs);
            EXPECT_EQ(live(), (Choices{1, 0, 2, 0, 0, 0}));
            choose(d, TypesDlg::kIac, 1);
            EXPECT_EQ(live().iac, 1);
        },
        plat::IDOK);
    // After OK the sequence holds the last state seen in the dialog, because each choice was
    // already written on its own.
    EXPECT_EQ(live(), (Choices{1, 0, 2, 0, 0, 1}));
}

TEST_F(SeqTestTypesTest, CancelRestoresTheCodesButAPresetSavedStaysInMemory) {
    run(
        [&](TypesDlg& d) {
            choose(d, TypesDlg::kRes, 2); // raises VDC too
            choose(d, TypesDlg::kCap, 2);
            // Stores the dialog's current codes as the Phone preset, while VDC is 2 and CAP is 2.
            click(d, TypesDlg::kSavePhone);
        },
        plat::IDCANCEL);
    // Cancel puts back the six codes the dialog opened with, including the VDC that the RES choice
    // had raised.
    EXPECT_EQ(live(), (Choices{1, 0, 1, 0, 0, 0}));
    BalancedPairs& t = Device::instance().balancedPairs;
    // The Phone preset keeps the values saved before Cancel, so Cancel only restores the live
    // codes.
    EXPECT_EQ(t.getTestType(BalancedPairs::Phone, BalancedPairs::Vdc), 2);
    EXPECT_EQ(t.getTestType(BalancedPairs::Phone, BalancedPairs::Cap), 2);
    EXPECT_FALSE(std::filesystem::exists(root / "kzo" / "TTYPES.DAT")) << "a preset changes the memory only";

    // Restore resets every preset to its default and writes the defaults to TTYPES.DAT, while the
    // live choice stays as it was.
    run([&](TypesDlg& d) { click(d, TypesDlg::kRestore); }, plat::IDOK);
    EXPECT_EQ(t.getTestType(BalancedPairs::Phone, BalancedPairs::Vdc), 1);
    EXPECT_EQ(t.getTestType(BalancedPairs::Phone, BalancedPairs::Idc), 1);
    EXPECT_EQ(t.getTestType(BalancedPairs::Block, BalancedPairs::Idc), 0);
    // Only the file's size is compared; its contents are not read back.
    EXPECT_EQ(std::filesystem::file_size(root / "kzo" / "TTYPES.DAT"), 33u);
    EXPECT_EQ(live(), (Choices{1, 0, 1, 0, 0, 0})) << "restoring the presets leaves the choice";
}
