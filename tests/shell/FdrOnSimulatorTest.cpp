// The running application's FDR screen against the simulator in this process: the real start-up loads
// the board's FDR calibration, the FDR screen is shown, pair 4-5 (whose cable ends open at 100 m) is
// selected and the front-panel Start key measures it; the trace's echo lies at 100 m and the whole
// screen is saved as the operator sees it.

#include "tests/shell/AppOnSimulator.h"

#include "ui/ShellSettings.h"

#include "core/startup/Device.h"
#include "jobdb/ManualResults.h"
#include "passes/fdr/FdrView.h"
#include "passes/fdr/FdrViewSettings.h"
#include "screens/manual/fdr/DlgManualFDR.h"

#include "platform/base/Messages.h"
#include "platform/gui/Surface.h"

#include <cmath>

namespace {

class FdrOnSimulator : public AppOnSimulator {
protected:
    void onSimulatorStarted() override {
        std::string error;
        ASSERT_TRUE(simulator.lineModel().parse("reflection pair=4-5 distance=100 kind=open\n"
                                                "reflection pair=1-2 distance=40 kind=short\n",
                                                error))
            << error;
    }
    void SetUp() override {
        AppOnSimulator::SetUp();
        if (HasFatalFailure()) return;
        manualSettings();
    }
};

} // namespace

TEST_F(FdrOnSimulator, TheStartKeyMeasuresAnOpenEndAt100Metres) {
    ASSERT_TRUE(app.initInstance("", startup));
    MainScreen& main = app.frame()->mainScreen();
    ASSERT_TRUE(guitest::pumpUntil([&] { return main.startupCompleted(); }, 60000)) << startup.getLog();
    ASSERT_NE(startup.getLog().find("Initializing FDR calibration... OK"), std::string::npos) << startup.getLog();

    // One round: the shell's defaults repeat a test until it is stopped.
    ShellSettings::instance().continuousMode.set(0, 1);

    auto* fdr = dynamic_cast<DlgManualFDR*>(&main.screen(ScreenCatalogue::ManualFdr));
    ASSERT_NE(fdr, nullptr);
    ASSERT_EQ(main.switchScreen(fdr), 1);
    EXPECT_EQ(main.currentScreen()->getName(), "Manual_FDR");
    ASSERT_TRUE(selectPair(4, 5));

    plat::postMessage(plat::mainWindow(), plat::WM_APP_KEY, 22, 1);
    ASSERT_TRUE(guitest::pumpUntil([] { return ShellSettings::instance().testRunning.get() != 0; }, 5000));
    ASSERT_TRUE(guitest::pumpUntil([] { return ShellSettings::instance().testRunning.get() == 0; }, 60000));

    int natural = 0;
    WireMap::wiresToNaturalPair(4, 5, &natural);
    const auto record = jobdb::ManualResults::global().read(
        jobdb::ManualResults::Live,
        [&](const jobdb::ManualResults::Parts& p) { return p.fdr[static_cast<std::size_t>(natural)]; });
    ASSERT_EQ(record.status, 1u);
    int peak = 2;
    for (int i = 2; i < 256; ++i)
        if (std::fabs(record.shortTrace[static_cast<std::size_t>(i)]) >
            std::fabs(record.shortTrace[static_cast<std::size_t>(peak)]))
            peak = i;
    // The cursor on the echo: its read-out says 100 m within one position (1.23 m).
    FdrViewSettings::instance().shortView.setValue(peak, 1);
    fdr->sendMessage(plat::WM_COMMAND, plat::makeWParam(DlgManualFDR::kMetric, plat::BN_CLICKED), 0);
    const std::string readOut = fdr->plot().cursorText();
    EXPECT_NEAR(std::stod(readOut), 100.0, 1.3) << readOut;
    guitest::pumpFor(100);
    EXPECT_TRUE(plat::Surface::savePng(guitest::outPath("application_fdr.png")));
}
