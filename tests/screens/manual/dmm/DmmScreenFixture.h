#pragma once
// The manual DMM screen over the in-process simulator (ScreenOnSimulator), on pair 4-5 of a matrix with
// shield and earth, its waits divided, and the DMM cells, message boxes and a job of the test's own.

#include "tests/screens/support/ScreenOnSimulator.h"

#include "core/boards/analog/AnalogSettings.h"
#include "jobdb/ManualResults.h"
#include "jobdb/PairLabels.h"
#include "passes/dmm/DmmPass.h"
#include "screens/manual/dmm/DlgManualDMM.h"
#include "ui/DlgMessage.h"
#include "ui/ShellValues.h"

#include <string>
#include <vector>

namespace dmmscreen_test {

using Cell = jobdb::ManualResults::DmmGroup;
using Results = jobdb::ManualResults;

class DmmScreenTest : public screentest::ScreenOnSimulator<DlgManualDMM> {
protected:
    static constexpr std::uint32_t kWaitDivisor = 30;

    void prepare(Device& d) override {
        d.wirePairs.applyHardwareVersion('G');
        jobdb::PairLabels::setPlusHW(true); // the job stores shield and earth rows on this matrix
        d.dmm.setDirectPair(0);
        CapacitanceByDmm.set(1, 0);
        RunAdjustment.set(0.0, 0);
        ReplyHold.set(0, 0);
        ASSERT_EQ(d.volume.set(20, 5, nullptr), 1);
        ASSERT_EQ(d.modeSelect.setMode(0x02, 7, 5, nullptr), 1);
        DmmPass::setWaitDivisor(kWaitDivisor);

        ShellSettings& s = ShellSettings::instance();
        s.dmmCalibrationMode.set(0, 0);
        s.optionLock.set(0, 0);
        s.debugOutput.set(0, 0);
        displayModeValue().set(2, 0);
        // The strips draw the selection through the pair model the shell installs.
        manualSettings(d, 4, 5);
    }
    void restore() override {
        DmmPass::setWaitDivisor(1);
        jobdb::PairLabels::setPlusHW(false);
        ShellSettings::instance().compareMode.set(0, 0);
    }
    bool waitIdle(int ms = 60000) { return ScreenOnSimulator::waitIdle(ms); }

    void chooseTest(int index) {
        combo(DlgManualDMM::kTests).setCurSel(index);
        command(DlgManualDMM::kTests, plat::CBN_SELCHANGE);
    }
    plat::ComboBox& combo(int id) { return *dynamic_cast<plat::ComboBox*>(screen->item(id)); }
    void toggleView() {
        command(DlgManualDMM::kViewToggle, plat::BN_CLICKED);
        guitest::pumpFor(30);
    }
    static Cell pairCell(Results::Set set, int a, int b, int row) {
        int natural = 0;
        WireMap::wiresToNaturalPair(a, b, &natural);
        return Results::global().read(set, [&](const Results::Parts& p) {
            return p.dmm.pairs[static_cast<std::size_t>(natural)][static_cast<std::size_t>(row)];
        });
    }
    static void setPairCell(Results::Set set, int a, int b, int row, Cell cell) {
        int natural = 0;
        WireMap::wiresToNaturalPair(a, b, &natural);
        Results::global().write(set, [&](Results::Parts& p) {
            p.dmm.pairs[static_cast<std::size_t>(natural)][static_cast<std::size_t>(row)] = cell;
        });
        Results::global().notify(0);
    }
    // Answers the next message box and keeps its text.
    void answerMessage(int result = plat::IDOK) {
        runner.push([this, result](plat::Dialog& d) {
            messages.push_back(d.itemText(DlgMessage::kTextId)); // DlgMessageOK's is the same
            return result;
        });
    }
    void openJob() { ScreenOnSimulator::openJob("dmm.VRN"); }

    std::vector<std::string> messages; // texts of the message boxes answered
};

} // namespace dmmscreen_test
