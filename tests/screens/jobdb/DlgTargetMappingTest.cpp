// The mapping dialog on a real job: buttons, the name dialogs and a drag, checked with the sqlite3 tool.

#include "tests/screens/jobdb/JobDialogFixture.h"

#include "core/model/CurrentTarget.h"
#include "core/startup/Device.h"
#include "jobdb/JobTree.h"
#include "jobdb/TargetMappingModel.h"
#include "screens/jobdb/DlgEditTarget.h"
#include "screens/jobdb/DlgNodeName.h"
#include "screens/jobdb/DlgTargetMapping.h"
#include "ui/DlgMessage.h"
#include "ui/DlgMessageOK.h"

#include <cstdio>
#include <memory>

using Ids = JobDbTemplates;

namespace {

// Runs the sqlite3 command-line tool through a shell, so the result shows what is in the job file.
// The file name is in single quotes and the SQL in double quotes, so the SQL may hold single
// quotes but no double quotes. Stderr is merged into the output so errors show up in comparisons.
// Trailing newlines are stripped so a one-row result compares as "Desk;11". If popen fails, the
// result is empty.
std::string sqlite3Tool(const std::string& file, const std::string& sql) {
    const std::string command = "sqlite3 -separator ';' '" + file + "' \"" + sql + "\" 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    std::string out;
    char buffer[512];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe.get()))
        out += buffer;
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

// The current target and the device's wire map are process-wide. Each test changes them, so
// TearDown clears the target and puts back the mask saved in SetUp.
class Mapping : public JobDialogTest {
protected:
    void SetUp() override {
        JobDialogTest::SetUp();
        wiresBefore_ = wireMap().get();
    }
    void TearDown() override {
        CurrentTarget::instance().set(nullptr, 0);
        wireMap().set(wiresBefore_, 0);
        JobDialogTest::TearDown();
    }
    static WireMap& wireMap() { return Device::instance().wireMap; }
    std::int32_t wiresBefore_ = 0;

    std::string rows(const std::string& sql) {
        return sqlite3Tool((dir_.path() / "CF/site.VRN").string(), sql);
    }
    // Sends TVN_SELCHANGED itself after selecting, so the dialog updates its buttons for the node
    // whether or not selectItem notifies.
    static void select(DlgTargetMapping& d, const TreeNode* node) {
        d.tree().selectItem(d.itemOf(node));
        d.onNotify(Ids::kMappingTreeId, plat::TVN_SELCHANGED, 0);
    }
    // The wires switched on in the target dialog, as a mask (bit n for wire n + 1).
    static std::uint8_t toggledOn(plat::Dialog& p) {
        // Example: toggles 0, 1 and 3 on give 1 + 2 + 8 = 0x0B, i.e. wires 1, 2 and 4.
        std::uint8_t mask = 0;
        for (int n = 0; n < 8; ++n)
            if (dynamic_cast<WireToggleButton*>(p.item(Ids::kFirstWireToggleId + n))->isOn())
                mask = static_cast<std::uint8_t>(mask | (1u << n));
        return mask;
    }
    // Pushes a script for the next name dialog: it enters the text and taps OK, so it must be
    // pushed before the tap that opens that dialog.
    void name(const std::string& text) {
        runner_.push([text](plat::Dialog& p) {
            p.item(Ids::kNodeNameEditId)->setWindowText(text);
            tapButton(p, plat::IDOK);
            return p.result();
        });
    }
};

} // namespace

TEST_F(Mapping, AddDragRenameAndDeleteWriteTheJobFirst) {
    openJob("\\CF\\site.VRN");
    LocationNode* root = jobdb::JobTree::instance().root();
    DlgTargetMapping dialog(nullptr);
    std::vector<std::string> told;
    runner_.push([&](plat::Dialog& d) -> int {
        auto& dlg = dynamic_cast<DlgTargetMapping&>(d);
        EXPECT_EQ(d.itemText(DlgBase::kTitleId), "Location and Target Mapping and Selection");
        EXPECT_FALSE(d.item(Ids::kMappingWireId)->isVisible());
        EXPECT_FALSE(d.item(Ids::kMappingNullTargetId)->isVisible());
        // With the root selected, only adding a location is enabled.
        select(dlg, root);
        EXPECT_TRUE(d.item(Ids::kMappingLocationId)->isEnabled());
        EXPECT_FALSE(d.item(Ids::kMappingEditId)->isEnabled());
        EXPECT_FALSE(d.item(Ids::kMappingDeleteId)->isEnabled());

        name("Building");
        tapButton(d, Ids::kMappingLocationId);
        select(dlg, root);
        name("Annex");
        tapButton(d, Ids::kMappingLocationId);
        LocationNode* building = root->findLocation("Building");
        LocationNode* annex = root->findLocation("Annex");
        // ADD_FAILURE records the failure, and the comma expression then returns IDCANCEL so the
        // modal dialog still ends.
        if (!building || !annex) return ADD_FAILURE(), plat::IDCANCEL;
        // A duplicate name is refused with its message; a name of spaces is refused silently.
        select(dlg, root);
        // Blanks leave the name dialog open with no message box. "Annex" opens the duplicate
        // message, whose script is pushed just before the tap that opens it. Returning IDCANCEL
        // adds nothing.
        runner_.push([&](plat::Dialog& p) {
            p.item(Ids::kNodeNameEditId)->setWindowText("   ");
            tapButton(p, plat::IDOK);
            EXPECT_FALSE(p.ended());
            p.item(Ids::kNodeNameEditId)->setWindowText("Annex");
            runner_.push([&](plat::Dialog& box) {
                told.push_back(dynamic_cast<DlgMessageOK&>(box).text());
                return plat::IDOK;
            });
            tapButton(p, plat::IDOK);
            EXPECT_FALSE(p.ended());
            return plat::IDCANCEL;
        });
        tapButton(d, Ids::kMappingLocationId);

        // A target with wires 1, 2 and 4 on.
        select(dlg, building);
        runner_.push([&](plat::Dialog& p) {
            EXPECT_EQ(p.itemText(Ids::kNodeNameLabelId), "Edit target name:");
            p.item(Ids::kNodeNameEditId)->setWindowText("Desk");
            // Only toggles whose state differs from wires 1, 2 and 4 are tapped, so the result
            // does not depend on the preset.
            for (int n = 0; n < 8; ++n) {
                auto* toggle = dynamic_cast<WireToggleButton*>(p.item(Ids::kFirstWireToggleId + n));
                if (toggle->isOn() != (n == 0 || n == 1 || n == 3)) tapButton(p, Ids::kFirstWireToggleId + n);
            }
            QApplication::processEvents();
            EXPECT_TRUE(plat::Surface::savePng(guitest::outPath("h20_edit_target.png")));
            tapButton(p, plat::IDOK);
            return p.result();
        });
        tapButton(d, Ids::kMappingTargetId);
        JobTreeNode* desk = building->findTargetByName("Desk");
        if (!desk) return ADD_FAILURE(), plat::IDCANCEL;
        EXPECT_EQ(CurrentTarget::instance().get(), desk);
        // AVAIL_WIRES 11 is 0x0B: wires 1, 2 and 4.
        EXPECT_EQ(rows("SELECT NAME, AVAIL_WIRES FROM T_TARGETS;"), "Desk;11");

        // The drag: Desk onto Annex.
        dlg.tree().drop(dlg.itemOf(desk), dlg.itemOf(annex));
        EXPECT_EQ(desk->parentLocation(), annex);
        // Desk's P_LOCATION in the file now holds Annex's row id.
        EXPECT_EQ(rows("SELECT P_LOCATION FROM T_TARGETS;"), std::to_string(annex->getRowId()));
        EXPECT_NE(dlg.tree().getParentItem(dlg.itemOf(desk)), 0u);
        EXPECT_EQ(dlg.tree().getParentItem(dlg.itemOf(desk)), dlg.itemOf(annex));
        // Onto itself's location again: refused without a word.
        dlg.tree().drop(dlg.itemOf(desk), dlg.itemOf(annex));
        // The job tree's drag timing; the root and wires do not drag.
        if (!dlg.tree().dragTimer()) return ADD_FAILURE(), plat::IDCANCEL;
        EXPECT_EQ(dlg.tree().dragTimer()->timing().hoverDelay, 350);
        EXPECT_EQ(dlg.tree().dragTimer()->timing().scrollInterval, 200);
        EXPECT_EQ(dlg.tree().dragTimer()->timing().scrollMargin, 15);
        EXPECT_FALSE(dlg.tree().canDrag(dlg.itemOf(root)));
        EXPECT_TRUE(dlg.tree().canDrag(dlg.itemOf(annex)));
        EXPECT_TRUE(dlg.tree().canDrag(dlg.itemOf(desk)));
        // Each item shows its kind's image, and its selected image while selected.
        EXPECT_EQ(dlg.tree().getItemImage(dlg.itemOf(root)), 0);
        EXPECT_EQ(dlg.tree().getItemImage(dlg.itemOf(annex), true), 1);
        EXPECT_EQ(dlg.tree().getItemImage(dlg.itemOf(desk)), 2);
        EXPECT_EQ(dlg.tree().getItemImage(dlg.itemOf(desk), true), 3);
        select(dlg, desk);
        QApplication::processEvents();
        EXPECT_TRUE(plat::Surface::savePng(guitest::outPath("h20_target_mapping.png")));
        // A drag of Desk held over Building: the drop item is highlighted until the drop.
        dlg.tree().setDropHighlight(dlg.itemOf(building));
        QApplication::processEvents();
        EXPECT_TRUE(plat::Surface::savePng(guitest::outPath("h20_target_mapping_drag.png")));
        dlg.tree().setDropHighlight(0);

        // Rename Annex; a failing database then leaves tree and view as they were.
        select(dlg, annex);
        name("Annex B");
        tapButton(d, Ids::kMappingEditId);
        EXPECT_EQ(rows("SELECT count(*) FROM T_LOCATIONS WHERE NAME='Annex B';"), "1");
        EXPECT_EQ(dlg.tree().getItemText(dlg.itemOf(annex)), "Annex B");
        // query_only makes every write fail, so the rename reports an error and the tree keeps
        // "Annex B". Turning it off lets the delete below write.
        exec("PRAGMA query_only=ON;");
        name("Annex C");
        runner_.push([&](plat::Dialog& box) {
            told.push_back(dynamic_cast<DlgMessageOK&>(box).text());
            return plat::IDOK;
        });
        tapButton(d, Ids::kMappingEditId);
        EXPECT_EQ(dlg.tree().getItemText(dlg.itemOf(annex)), "Annex B");
        exec("PRAGMA query_only=OFF;");

        // Delete Annex with its target.
        select(dlg, annex);
        runner_.push([&](plat::Dialog& box) {
            told.push_back(dynamic_cast<DlgMessage&>(box).text());
            return plat::IDOK;
        });
        tapButton(d, Ids::kMappingDeleteId);
        // itemOf gives 0 once the node is gone. Desk was under Annex, so no targets remain and the
        // current target is cleared.
        EXPECT_EQ(dlg.itemOf(annex), 0u);
        EXPECT_EQ(rows("SELECT count(*) FROM T_TARGETS;"), "0");
        EXPECT_EQ(CurrentTarget::instance().get(), nullptr);
        tapButton(d, plat::IDOK);
        return d.result();
    });
    EXPECT_EQ(dialog.doModal(), plat::IDOK);
    // The messages in the order the scripts saw them: the duplicate name, the failed rename and
    // the delete confirmation.
    EXPECT_EQ(told, (std::vector<std::string>{"Location already exists with this name.",
                                              "Error updating job database.",
                                              "Delete location 'Annex B' and all associated test data?"}));
    EXPECT_EQ(runner_.unscripted(), 0);
}

TEST_F(Mapping, ANewTargetStartsWithTheWiresPresentNow) {
    openJob("\\CF\\site.VRN");
    jobdb::TargetMappingModel model(jobdb::JobTree::instance().root(), db());
    LocationNode* lobby = model.addLocation(jobdb::JobTree::instance().root(), "Lobby");
    // The model writes Lobby and Desk with wires 0x0B to the job before the dialog opens.
    JobTreeNode* desk = model.addTarget(lobby, "Desk", false, 0x0B);
    ASSERT_TRUE(desk);
    DlgTargetMapping dialog(nullptr);
    std::vector<std::uint8_t> presets;
    const auto readPreset = [&](plat::Dialog& p) {
        presets.push_back(toggledOn(p));
        return plat::IDCANCEL;
    };
    runner_.push([&](plat::Dialog& d) -> int {
        auto& dlg = dynamic_cast<DlgTargetMapping&>(d);
        // Selecting Desk sets the wire map to Desk's 0x0B, the preset for the first new target.
        select(dlg, desk); // the wire map takes Desk's wires 1, 2 and 4
        EXPECT_EQ(wireMap().availableWireMask(), 0x0B);
        select(dlg, lobby);
        runner_.push(readPreset);
        tapButton(d, Ids::kMappingTargetId);
        // Define Connection leaves only wires 4 and 5: the next new target starts with those.
        wireMap().setAvailableWires(0x18, 1);
        runner_.push(readPreset);
        tapButton(d, Ids::kMappingTargetId);
        tapButton(d, plat::IDCANCEL);
        return d.result();
    });
    EXPECT_EQ(dialog.doModal(), plat::IDCANCEL);
    EXPECT_EQ(presets, (std::vector<std::uint8_t>{0x0B, 0x18}));
    // Both target dialogs were cancelled, so only Desk is in the file.
    EXPECT_EQ(rows("SELECT count(*) FROM T_TARGETS;"), "1") << "both target dialogs were cancelled";
    EXPECT_EQ(runner_.unscripted(), 0);
}
