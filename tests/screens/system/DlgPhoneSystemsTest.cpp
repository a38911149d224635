// "Phone Systems" against the simulated PBX board: the decoders the device holds, the current system
// selected (the first when there is none), the list following the board's report while open, Upload
// asking the main window for the chosen decoder, and an empty list that keeps the dialog open.

#include "tests/screens/system/SimDeviceFixture.h"

#include "screens/system/DlgPhoneSystems.h"

#include "core/boards/pbx/PhoneSystemTable.h"

#include "platform/gui/GuiMessages.h"
#include "platform/gui/ScriptedModalRunner.h"

#include <string>
#include <vector>

namespace {

// The main window of the fixture, also keeping the decoder install requests it is posted.
struct InstallRequests : dialogs_test::DispatchingMainWindow {
    plat::LResult windowProc(std::uint32_t message, plat::WParam w, plat::LParam l) override {
        if (message == plat::WM_APP_INSTALL_DECODER) entries.push_back(reinterpret_cast<const PhoneSystemEntry*>(l));
        return DispatchingMainWindow::windowProc(message, w, l);
    }
    std::vector<const PhoneSystemEntry*> entries;
};

class PhoneSystems : public dialogs_test::SimDialogTest<InstallRequests> {
protected:
    PhoneSystemTable& table() { return device().phoneSystems; }
    std::string longName(int index) {
        std::string file, name;
        table().copyNames(table().entryAt(index), file, name);
        return name;
    }
    static std::string shown(DlgPhoneSystems& d) {
        const int at = d.combo().getCurSel();
        return at < 0 ? std::string() : d.combo().getItemText(at);
    }
};

TEST_F(PhoneSystems, OpensOnTheFirstSystemFollowsTheBoardAndAsksForTheChosenDecoder) {
    writeDevice("\\kzo\\f1024052.ngx", {2, 6});
    writeDevice("\\kzo\\f1024026.ngx", {22, 1});
    table().build();
    ASSERT_EQ(table().count(), 2);
    ASSERT_EQ(table().currentIndex(), -1);
    DlgPhoneSystems dialog(table(), nullptr);
    int reportedIndex = -1;
    runner.push([&](plat::Dialog& d) {
        auto& dlg = static_cast<DlgPhoneSystems&>(d);
        EXPECT_EQ(dlg.combo().getCount(), 2);
        EXPECT_EQ(shown(dlg), longName(0)) << "no current system: the first is selected";
        // The board reports the other system while the dialog is open: the list follows.
        std::string why;
        EXPECT_TRUE(sim.command("phone 22 1", why)) << why;
        EXPECT_TRUE(guitest::pumpUntil([&] { return table().currentIndex() >= 0; }, 5000));
        reportedIndex = table().currentIndex();
        EXPECT_TRUE(guitest::pumpUntil([&] { return shown(dlg) == longName(reportedIndex); }, 5000));
        dlg.windowProc(plat::WM_COMMAND, plat::makeWParam(plat::IDOK, plat::BN_CLICKED), 0);
        return dlg.result();
    });
    EXPECT_EQ(dialog.doModal(), 1);
    ASSERT_TRUE(guitest::pumpUntil([&] { return !main.entries.empty(); }, 5000));
    ASSERT_GE(reportedIndex, 0);
    EXPECT_EQ(main.entries, std::vector<const PhoneSystemEntry*>{table().entryAt(reportedIndex)});
}

TEST_F(PhoneSystems, WithoutDecodersUploadKeepsTheDialogOpen) {
    table().build();
    ASSERT_EQ(table().count(), 0);
    DlgPhoneSystems dialog(table(), nullptr);
    runner.push([&](plat::Dialog& d) {
        auto& dlg = static_cast<DlgPhoneSystems&>(d);
        EXPECT_EQ(dlg.combo().getCount(), 0);
        dlg.windowProc(plat::WM_COMMAND, plat::makeWParam(plat::IDOK, plat::BN_CLICKED), 0);
        EXPECT_FALSE(dlg.ended());
        return plat::IDCANCEL;
    });
    EXPECT_EQ(dialog.doModal(), plat::IDCANCEL);
    guitest::pumpFor(50);
    EXPECT_TRUE(main.entries.empty());
}

} // namespace
