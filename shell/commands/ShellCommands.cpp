/*
 * Binds the main screen's own commands into its router: the manual screens, the stage items, the
 * Config panels with Backlight, Power and the four layouts. Every bind takes its rule from the
 * command table. Binding an id again replaces its entry, which is how Layout2 gets its own handler
 * after the layout loop. The lambdas hold a MainScreen pointer and a settings reference, and these
 * must outlive the router entries.
 */
#include "shell/commands/ShellCommands.h"

#include "shell/MainScreen.h"
#include "shell/commands/CommandIds.h"
#include "shell/commands/CommandTable.h"
#include "ui/ScreenLayout.h"
#include "ui/ShellSettings.h"
#include "ui/ShellValues.h"

#include "platform/base/Messages.h"

#include <utility>

namespace {

using Screen = ScreenCatalogue::Screen;

// Switches to a manual screen; `clear` (a calibration mode) is set to 0 only when the screen really
// changed, so a refused switch or the screen already shown keeps a calibration going.
void showManual(MainScreen& main, Screen which, ObservableInt* clear) {
    TestScreenBase* target = &main.screen(which);
    // Compared before switchScreen, because afterwards the current screen would already be the
    // target.
    const bool change = main.currentScreen() != target;
    if (main.switchScreen(target) && change && clear) clear->set(0, 1);
}

// Kinds 12..18 map to their sequence screens. 19 (Audio) and any other value fall to SeqAudio.
Screen sequenceScreen(int testKind) {
    switch (testKind) {
    case 12: return ScreenCatalogue::SeqNljd;
    case 13: return ScreenCatalogue::SeqRfSpectrum;
    case 14: return ScreenCatalogue::SeqRfLevel;
    case 15: return ScreenCatalogue::SeqAntenna;
    case 16: return ScreenCatalogue::SeqFdr;
    case 17: return ScreenCatalogue::SeqDmm;
    case 18: return ScreenCatalogue::SeqClassify;
    default: return ScreenCatalogue::SeqAudio;
    }
}

void setLayout(MainScreen& main, int index) {
    ScreenLayout::instance().setLayout(static_cast<std::uint32_t>(index));
    main.applyLayout();
}

} // namespace

void ShellCommands::selectStage(MainScreen& main, int id) {
    CommandTable::StageItem item;
    // These checks repeat the router's idle rule because selectStage is public and may be called
    // without execute.
    if (!CommandTable::stageItem(id, item) || ShellSettings::instance().testRunning.get()) return;
    if (!main.switchScreen(&main.screen(sequenceScreen(item.testKind)))) return;
    ShellSettings& s = ShellSettings::instance();
    // The stage is written only after the screen accepted the switch.
    s.currentStage.set(item.stage, 1);
    s.selectedStage.set(item.stage, 1);
    // The Sequence page is requested by posting WM_APP_SHOW with kSequencePanelId as lParam, and
    // only when that panel is not already current.
    if (currentPanelValue().get() != kSequencePanelId) main.postMessage(plat::WM_APP_SHOW, 0, kSequencePanelId);
}

void ShellCommands::bind(MainScreen& main) {
    CommandRouter& r = main.commands();
    ShellSettings& s = ShellSettings::instance();
    MainScreen* m = &main;

    const std::pair<int, Screen> manual[] = {
        {cmd::ManualClassify, ScreenCatalogue::ManualClassify}, {cmd::ManualAudio, ScreenCatalogue::ManualAudio},
        {cmd::ManualRfLevel, ScreenCatalogue::ManualRfLevel},   {cmd::ManualRfSpectrum, ScreenCatalogue::ManualRfSpectrum},
        {cmd::ManualAntenna, ScreenCatalogue::ManualRfAntenna}, {cmd::ManualNljd, ScreenCatalogue::ManualNljd},
        {cmd::ManualTracer, ScreenCatalogue::ManualTracer},     {cmd::ManualVoip, ScreenCatalogue::ManualVoip},
    };
    // The init-capture copies the screen because a C++17 lambda cannot capture a structured
    // binding. These screens pass no calibration mode to clear.
    for (const auto& [id, screen] : manual)
        r.bind(id, [m, which = screen] { showManual(*m, which, nullptr); });
    r.bind(cmd::ManualDmm, [m, &s] { showManual(*m, ScreenCatalogue::ManualDmm, &s.dmmCalibrationMode); });
    r.bind(cmd::ManualFdr, [m, &s] { showManual(*m, ScreenCatalogue::ManualFdr, &s.fdrCalibrationMode); });
    r.bind(cmd::ManualVoipPlus,
           [m, &s] { showManual(*m, ScreenCatalogue::ManualVoipPlus, &s.dmmCalibrationMode); });

    // Only ids the stage table knows are bound, so any gap in this range stays unbound.
    for (int id = cmd::StageOnHookDmm; id <= cmd::StageEndOfLineFdr; ++id) {
        CommandTable::StageItem item;
        if (CommandTable::stageItem(id, item)) r.bind(id, [m, id] { selectStage(*m, id); });
    }

    const std::pair<int, ScreenCatalogue::Panel> panels[] = {
        {cmd::ConfigAudio, ScreenCatalogue::Audio},
        {cmd::ConfigLineBias, ScreenCatalogue::LineBias},
        {cmd::ConfigConnections, ScreenCatalogue::Connection},
        {cmd::Backlight, ScreenCatalogue::Backlight},
    };
    for (const auto& [id, panel] : panels)
        r.bind(id, [m, which = panel] { m->switchPanel(&m->panel(which)); });

    // The handler only records the pending action and posts WM_APP_PENDING; it does no shutdown
    // work itself.
    r.bind(cmd::Power, [m] {
        m->setPendingAction(MainScreen::kPowerOffAction);
        m->postMessage(plat::WM_APP_PENDING);
    });
    for (int n = 0; n < 4; ++n)
        r.bind(cmd::Layout1 + n, [m, n] { setLayout(*m, n); });
    // Layout 2 with the exit marker in lParam is the access code's request to leave the program.
    r.bind(cmd::Layout2, [m] {
        setLayout(*m, 1);
        // currentLParam holds this command's lParam only while execute runs the handler, so it
        // must be read here.
        if (m->commands().currentLParam() == cmd::kExitMarker) {
            m->setPendingAction(MainScreen::kExitAction);
            m->postMessage(plat::WM_APP_PENDING);
        }
    });
}
