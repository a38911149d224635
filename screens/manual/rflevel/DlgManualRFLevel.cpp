/*
 * Runs the manual RF level screen with a per-pair list of levels taken from the shared manual
 * results. Reset forces pair mode 0, publishes the display style and redraws the list for the
 * current display and compare settings. A start opens a pairs run, silences the speaker when no
 * headphones are sensed, and launches the run. While hooked, the screen redraws the list on
 * display, compare, wire-map and result events, and the worker reports each stored pair by posting
 * a message to the list. Clearing sets the readings of the live or reference set to absent but
 * keeps their levels.
 */
#include "screens/manual/rflevel/DlgManualRFLevel.h"

#include "core/boards/analog/AnalogSettings.h"
#include "core/model/ActiveTestKind.h"
#include "core/model/EventIds.h"
#include "core/startup/Device.h"
#include "passes/rflevel/RfLevelCells.h"
#include "platform/gui/GuiMessages.h"
#include "screens/manual/rflevel/DrawLevelCell.h"
#include "ui/AppFonts.h"
#include "ui/ShellSettings.h"
#include "ui/ShellValues.h"

namespace {

using jobdb::ManualResults;

// A reading no longer present; its level stays in the set.
void clearReadings(ManualResults::Set set) {
    // Sets the present flag of every RF level cell in the set to 0 and leaves each level
    // unchanged.
    ManualResults::global().write(set, [](ManualResults::Parts& p) {
        for (ManualResults::RfLevelCell& c : p.rfLevel)
            c.present = 0;
    });
}

} // namespace

DlgManualRFLevel::DlgManualRFLevel(plat::Window* parent) : DlgManualRfBase(kDialogId, false, parent) {
    // The column is ignored: every cell is drawn from its row alone.
    pairList_.setPainter(
        [this](plat::DrawContext& dc, const plat::Rect& cell, int row, int) { drawCell(dc, cell, row); });
}

bool DlgManualRFLevel::onInitDialog() {
    DlgManualRfBase::onInitDialog();
    if (plat::Control* hidden = item(kHidden)) hidden->show(false);
    setControlFont(kLevelHeading, AppFonts::tahoma10Bold(), false);
    setupGridList(pairList_, kPairList);
    // The stored style and the list's style both go back to the default on each dialog init.
    display_ = listDisplay_ = kDisplayStyle;
    return true;
}

void DlgManualRFLevel::reset() {
    DlgManualRfBase::reset();
    Device::instance().wirePairs.setPairMode(0, 1);
    ActiveTestKind.set(kTestKind, 1);
    displayModeValue().set(display_, 1);
    // Calling `update` directly brings the list in line with the published display and compare
    // settings, and it passes both events on to the base as well.
    update(EventId::DisplayMode);
    update(EventId::CompareMode);
    if (exists()) setFocus();
}

void DlgManualRFLevel::start() {
    if (ShellSettings::instance().testRunning.get() != 0) return; // one test at a time in the whole system
    // If the pairs run does not open, the screen only takes the focus back.
    if (openPairsRun() != PairsRunOpening::Open) {
        if (exists()) setFocus();
        return;
    }
    Device& d = Device::instance();
    // Without headphones the speaker is silenced (the RF stream is not for listening).
    if (d.senseInputs.value(SenseInputs::kHeadphone) == 0 && !d.volume.isMuted())
        boardRequests().post(BoardLines::kSmc, [](plat::Event* cancel) {
            return Device::instance().volume.silence(kBoardTries, cancel);
        });
    launchRun();
    if (exists()) setFocus();
}

void DlgManualRFLevel::attachHooks() {
    DlgManualRfBase::attachHooks();
    displayModeValue().attach(this, EventId::DisplayMode, 1);
    Device::instance().wireMap.attach(this, EventId::WireMap, 1);
    results().attach(this, kResultsEvent, 1);
    redrawList();
}

void DlgManualRFLevel::detachHooks() {
    // The worker is stopped before any observer is detached.
    stopWorker();
    displayModeValue().detach(this);
    Device::instance().wireMap.detach(this);
    results().detach(this);
    DlgManualRfBase::detachHooks();
}

void DlgManualRFLevel::update(std::int32_t eventId) {
    switch (eventId) {
    case EventId::DisplayMode: {
        const std::uint8_t style = displayModeValue().get();
        display_ = style;
        // The stored style always follows the shared value; the list is repainted only when its
        // own style changes.
        if (style != listDisplay_) {
            listDisplay_ = style;
            redrawList();
        }
        break;
    }
    case EventId::CompareMode:
    case EventId::CompareDifference:
    case EventId::WireMap:
    case kResultsEvent:
        redrawList();
        break;
    default:
        break;
    }
    DlgManualRfBase::update(eventId);
}

void DlgManualRFLevel::pairStored(int row) {
    // The row is posted to the list's window rather than drawn here, so the list handles it in its
    // own message handling.
    if (pairList_.exists()) plat::postMessage(pairList_.hwnd(), plat::WM_APP_PAIR_DONE, 0, row);
}

std::optional<int> DlgManualRFLevel::rowValue(int row) const {
    int natural = row;
    // Rows are in wire order; a row that does not map to a natural pair gives no value, and its
    // cell is drawn empty.
    if (!Device::instance().wireMap.orderedToNaturalPair(row, &natural)) return std::nullopt;
    const ShellSettings& s = ShellSettings::instance();
    return RfLevelCells::manual(results(), natural, {s.compareMode.get(), s.compareDifference.get()});
}

void DlgManualRFLevel::drawCell(plat::DrawContext& dc, const plat::Rect& cell, int row) {
    // Whether the boards answer is passed to the cell painter along with the row's value and the
    // list's style.
    drawLevelCell(dc, cell, rowValue(row), listDisplay_, boardsAnswering());
}

void DlgManualRFLevel::redrawList() {
    if (pairList_.exists()) pairList_.invalidate(false);
}

void DlgManualRFLevel::clearLive() {
    clearReadings(ManualResults::Live);
    // After the live readings are cleared, `partChanged` redraws the list before the base clears
    // its own live state.
    partChanged();
    DlgManualRfBase::clearLive();
}

void DlgManualRFLevel::clearReference() {
    // Clearing the reference set does not touch the base's live state.
    clearReadings(ManualResults::Reference);
    partChanged();
}

void DlgManualRFLevel::partChanged() {
    DlgManualRfBase::partChanged();
    redrawList();
}

void DlgManualRFLevel::afterJobDialog() {
    if (exists()) setFocus();
}
