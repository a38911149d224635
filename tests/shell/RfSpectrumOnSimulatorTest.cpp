// The running application's manual RF spectrum screen against the simulator in this process (its
// default line: a 7,000 kHz carrier on 1-2): the screen is shown, pair 1-2 selected, the front-panel
// Start key sweeps it once, "Go" puts the marker on the carrier, and the whole screen is saved as the
// operator sees it.

#include "tests/shell/AppOnSimulator.h"

#include "ui/ShellSettings.h"

#include "core/startup/Device.h"
#include "jobdb/ManualResults.h"
#include "passes/rfspectrum/RfRanges.h"
#include "screens/manual/rfspectrum/DlgManualRFSpectrum.h"

#include "platform/base/Messages.h"
#include "platform/gui/Surface.h"

#include <algorithm>

namespace {

class RfSpectrumOnSimulator : public AppOnSimulator {
protected:
    void onSimulatorStarted() override {
        simulator.analogRf().setBlockGapMs(5, 15);
    }
    void SetUp() override {
        AppOnSimulator::SetUp();
        if (HasFatalFailure()) return;
        manualSettings();
    }
};

} // namespace

TEST_F(RfSpectrumOnSimulator, TheStartKeySweepsAPairAndGoFindsItsCarrier) {
    ASSERT_TRUE(startToMainScreen()) << startup.getLog();
    MainScreen& main = app.frame()->mainScreen();

    auto* rf = dynamic_cast<DlgManualRFSpectrum*>(&main.screen(ScreenCatalogue::ManualRfSpectrum));
    ASSERT_NE(rf, nullptr);
    ASSERT_EQ(main.switchScreen(rf), 1);
    EXPECT_EQ(main.currentScreen()->getName(), "Manual_RF_Spectrum");
    ASSERT_TRUE(selectPair(1, 2));
    // One sweep: a single pair repeats until stopped otherwise.
    ShellSettings::instance().continuousMode.set(0, 1);
    plat::postMessage(plat::mainWindow(), plat::WM_APP_KEY, 22, 1);
    ASSERT_TRUE(guitest::pumpUntil([] { return ShellSettings::instance().testRunning.get() != 0; }, 5000));
    ASSERT_TRUE(guitest::pumpUntil([] { return ShellSettings::instance().testRunning.get() == 0; }, 60000));

    int natural = 0;
    WireMap::wiresToNaturalPair(1, 2, &natural);
    const auto record = jobdb::ManualResults::global().read(jobdb::ManualResults::Live, [&](const auto& p) {
        return p.rfSpectrum[static_cast<std::size_t>(natural)];
    });
    ASSERT_EQ(record.status, 1u);
    const auto peak = std::max_element(record.spectrum.begin(), record.spectrum.end()) - record.spectrum.begin();
    EXPECT_EQ(30 + 10 * peak, 7000);

    // Zoomed to 2,560 kHz round the carrier, the marker on it.
    RfRanges::set(RfRanges::instance().frequency, RfSpan{30, 7000, 85000});
    for (int i = 0; i < 6; ++i)
        rf->sendMessage(plat::WM_COMMAND, plat::makeWParam(RfSpectrumTemplates::kSweepZoomInId, plat::BN_CLICKED), 0);
    EXPECT_EQ(RfRanges::get(RfRanges::instance().frequency), (RfSpan{5720, 7000, 8280}));
    guitest::pumpFor(100);
    EXPECT_TRUE(plat::Surface::savePng(guitest::outPath("application_rf_spectrum.png")));
}
