/*
 * Runs the debug dialog. Check boxes, the range radio buttons and the capacitance combo write
 * their settings at once in onCommand. The eight sweep combos (start, step, skip and dwell for the
 * Short and Long ranges) reach the sweep config only through Set, which is enabled just while
 * DebugSettings::sweepValid accepts the chosen values. Go reads the microcode text and hands the
 * number to the service callback. Calibrate closes the dialog and posts the calibrate command to
 * the main window.
 */
#include "screens/system/DlgDebug.h"

#include "screens/system/DebugSettings.h"
#include "ui/ShellSettings.h"

#include "core/boards/analog/AnalogSettings.h"
#include "core/boards/analog/FDRSweepConfig.h"

#include "platform/base/DebugOutput.h"
#include "platform/base/Messages.h"
#include "platform/base/UiBridge.h"
#include "platform/gui/GuiMessages.h"

#include <utility>
#include <vector>

namespace {

using S = SystemTemplates;

// Per row (start, step, skip, dwell): the Short and the Long combo ids.
constexpr int kIds[4][2] = {{S::kDebugShortStartId, S::kDebugLongStartId},
                            {S::kDebugShortStepId, S::kDebugLongStepId},
                            {S::kDebugShortSkipId, S::kDebugLongSkipId},
                            {S::kDebugShortDwellId, S::kDebugLongDwellId}};

struct Item {
    const char* text;
    int data;
};

// Row 0's item data is the number 1..7 stored in start, not the frequency its label shows. For the
// other rows, data and label agree.
std::vector<Item> items(int row) {
    switch (row) {
    case 0: return {{"20k", 1}, {"40k", 2}, {"60k", 3}, {"80k", 4}, {"100k", 5}, {"120k", 6}, {"140k", 7}};
    case 1: return {{"1", 1}, {"2", 2}, {"3", 3}, {"4", 4}, {"5", 5}, {"6", 6}};
    case 2: return {{"0", 0}, {"1", 1}, {"2", 2}, {"3", 3}, {"4", 4}, {"5", 5}, {"6", 6}, {"7", 7}};
    default: return {{"5", 5}, {"10", 10}, {"15", 15}, {"20", 20}};
    }
}

// Row 0 is start, 1 is step, 2 is skip and any other row is dwell; kIds and items use the same
// order.
int field(const FdrRangeSettings& r, int row) {
    return row == 0 ? r.start : row == 1 ? r.step : row == 2 ? r.skip : r.dwell;
}

// The casts narrow to each field's width; every value items() offers fits.
void setField(FdrRangeSettings& r, int row, int value) {
    if (row == 0)
        r.start = static_cast<std::uint16_t>(value);
    else if (row == 1)
        r.step = static_cast<std::uint8_t>(value);
    else if (row == 2)
        r.skip = static_cast<std::uint8_t>(value);
    else
        r.dwell = static_cast<std::uint8_t>(value);
}

// Clears the selection first, so a stored value absent from the list leaves nothing selected.
// chosenRanges then keeps the config's own value for that field.
void selectData(plat::ComboBox& combo, int data) {
    combo.setCurSel(-1);
    for (int i = 0; i < combo.getCount(); ++i)
        if (combo.getItemData(i) == data) combo.setCurSel(i);
}

} // namespace

DlgDebug::DlgDebug(FDRSweepConfig& sweep, std::function<void(std::uint32_t)> serviceCommand, std::uint32_t lastCode,
                   plat::Window* parent)
    : DlgPopup(kTemplateId, parent), sweep_(sweep), serviceCommand_(std::move(serviceCommand)), lastCode_(lastCode) {
    SystemTemplates::registerAll();
}

// Fills one combo for a row and selects the value that the Short (column 0) or Long range
// currently holds.
void DlgDebug::fill(plat::ComboBox& combo, int column, int row) {
    combo.resetContent();
    for (const Item& item : items(row))
        combo.setItemData(combo.addString(item.text), item.data);
    const FdrRangeSettings r = column == 0 ? sweep_.getShort() : sweep_.getLong();
    selectData(combo, field(r, row));
}

bool DlgDebug::onInitDialog() {
    DlgPopup::onInitDialog();
    attachOwnerDrawButton(close_, plat::IDCANCEL);
    attachOwnerDrawButton(calibrate_, S::kDebugCalibrateId);
    attachOwnerDrawButton(go_, S::kDebugGoId);
    attachOwnerDrawButton(set_, S::kDebugSetId);
    attachControl(serial_, S::kDebugSerialId);
    attachControl(rounded_, S::kDebugRoundedId);
    attachControl(fdrSave_, S::kDebugFdrSaveId);
    attachControl(normal_, S::kDebugNormalId);
    attachControl(short_, S::kDebugShortId);
    attachControl(long_, S::kDebugLongId);
    attachControl(microcode_, S::kDebugMicrocodeId);
    attachControl(capacitance_, S::kDebugCapacitanceId);
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 2; ++column)
            attachControl(sweepCombos_[static_cast<std::size_t>(column * 4 + row)], kIds[row][column]);

    checkRadioButton(S::kDebugShortId, S::kDebugLongId, FdrShowRange.get() ? S::kDebugLongId : S::kDebugShortId);
    // While a test runs, Calibrate and every sweep combo are disabled, and evaluate also disables
    // Set.
    const bool running = ShellSettings::instance().testRunning.get() != 0;
    calibrate_.setEnabled(!running);
    for (auto& c : sweepCombos_)
        c.setEnabled(!running);
    serial_.setCheck(ShellSettings::instance().debugOutput.get() != 0);
    rounded_.setCheck(FdrRoundedCurves.get() != 0);
    fdrSave_.setCheck(FdrRawDump.get() != 0);
    normal_.setCheck(CapacitanceByDmm.get() != 0);
    // A last code of 0 shows an empty field.
    setControlText(S::kDebugMicrocodeId, lastCode_ ? std::to_string(lastCode_) : "");
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 2; ++column)
            fill(sweepCombos_[static_cast<std::size_t>(column * 4 + row)], column, row);
    capacitance_.resetContent();
    // Only two capacitance points are offered, with data 5 and 9. Any other stored point leaves
    // the combo unselected.
    capacitance_.setItemData(capacitance_.addString("100k"), 5);
    capacitance_.setItemData(capacitance_.addString("180k"), 9);
    selectData(capacitance_, FdrCapacitancePoint.get());
    evaluate();
    centreOnScreen(false);
    return true;
}

// Starts from the config, so any combo without a selection keeps the stored field.
void DlgDebug::chosenRanges(FdrRangeSettings& shortRange, FdrRangeSettings& longRange) const {
    shortRange = sweep_.getShort();
    longRange = sweep_.getLong();
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 2; ++column) {
            const plat::ComboBox& c = sweepCombos_[static_cast<std::size_t>(column * 4 + row)];
            if (c.getCurSel() >= 0)
                setField(column == 0 ? shortRange : longRange, row, static_cast<int>(c.getItemData(c.getCurSel())));
        }
}

bool DlgDebug::setEnabled() const { return set_.exists() && set_.isEnabled(); }

// Set is enabled from the values the combos show now, not from the config.
void DlgDebug::evaluate() {
    FdrRangeSettings s, l;
    chosenRanges(s, l);
    set_.setEnabled(DebugSettings::sweepValid(s, l, ShellSettings::instance().testRunning.get() != 0));
}

void DlgDebug::onCommand(int id, int code) {
    ShellSettings& settings = ShellSettings::instance();
    switch (id) {
    case S::kDebugSerialId:
        settings.debugOutput.set(serial_.getCheck() ? 1 : 0, 1);
        plat::DebugOutput::setEnabled(serial_.getCheck());
        return;
    case S::kDebugRoundedId: FdrRoundedCurves.set(rounded_.getCheck() ? 1 : 0, 1); return;
    case S::kDebugFdrSaveId: FdrRawDump.set(fdrSave_.getCheck() ? 1 : 0, 1); return;
    case S::kDebugNormalId: CapacitanceByDmm.set(normal_.getCheck() ? 1 : 0, 1); return;
    case S::kDebugShortId: FdrShowRange.set(0, 1); return;
    case S::kDebugLongId: FdrShowRange.set(1, 1); return;
    case S::kDebugCapacitanceId:
        if (capacitance_.getCurSel() >= 0)
            FdrCapacitancePoint.set(static_cast<std::uint8_t>(capacitance_.getItemData(capacitance_.getCurSel())), 1);
        return;
    case S::kDebugSetId: {
        // Re-evaluated first, so Set acts only on ranges valid at this moment, including whether a
        // test has started since.
        evaluate();
        if (!setEnabled()) return;
        FdrRangeSettings s, l;
        chosenRanges(s, l);
        sweep_.setShort(s.start, s.step, s.skip, s.dwell);
        sweep_.setLong(l.start, l.step, l.skip, l.dwell);
        return;
    }
    case S::kDebugGoId:
        // Text that fails to parse, or a missing callback, does nothing.
        if (const auto n = DebugSettings::parseMicrocode(itemText(S::kDebugMicrocodeId)); n && serviceCommand_)
            serviceCommand_(*n);
        return;
    case S::kDebugCalibrateId:
        // The dialog ends before the command is posted, so calibration starts with it closed.
        endDialog(plat::IDCANCEL);
        plat::postMessage(plat::mainWindow(), plat::WM_COMMAND, kCalibrateFdrCommand, 0);
        return;
    default:
        // Any command from a sweep combo re-evaluates Set, whatever its code. Every other id goes
        // to the base.
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 2; ++column)
                if (id == kIds[row][column]) return evaluate();
        DlgPopup::onCommand(id, code);
    }
}
