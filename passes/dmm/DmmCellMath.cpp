/*
 * Turns DMM readings into what a result cell shows. side maps one reading to a value or over
 * range, and shown picks the live value, the reference value or their difference. columnScale and
 * barLength size the bars against the column's largest magnitude, and text and textStyle give the
 * cell's string and style. The allows checks gate resistance and capacitance on stored voltages.
 */
#include "passes/dmm/DmmCellMath.h"

#include "core/codecs/DmmCodes.h"
#include "core/codecs/DmmFormat.h"
#include "core/util/EngineeringFormat.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

constexpr float kMaxVdc = 0.1f;
constexpr float kMaxVac = 0.15f;
constexpr float kMinOpenOhms = 1e6f;

} // namespace

DmmShownValue DmmCellMath::side(const DmmReading& reading) {
    const float v = dmmToValue(reading);
    // dmmToValue marks a reading with no usable value by FLT_MAX; the flags are kept either way
    // for styling.
    if (v == FLT_MAX) return {true, 0, reading.flags};
    return {false, v, reading.flags};
}

DmmShownValue DmmCellMath::shown(const DmmReading& live, const DmmReading& reference,
                                 std::uint8_t compareView, std::uint8_t differenceMode) {
    const DmmShownValue a = side(live);
    if (compareView == Live) return a;
    const DmmShownValue b = side(reference);
    if (compareView == Reference) return b;
    // A difference: with both sides over range the cell shows nothing, and its text is styled by the
    // flags of both; otherwise there are no flags to style by.
    if (a.overRange && b.overRange) return {true, 0, static_cast<std::uint8_t>(live.flags | reference.flags)};
    float v;
    switch (differenceMode) {
    case AMinusB:
        // A side that is over range counts as zero. For example, live 2 with the reference over
        // range gives 2, and live over range with reference 3 gives -3.
        v = a.overRange ? -b.value : b.overRange ? a.value : a.value - b.value;
        break;
    case BMinusA:
        v = b.overRange ? -a.value : a.overRange ? b.value : b.value - a.value;
        break;
    default: {
        // The larger magnitude minus the smaller; one side alone gives its magnitude.
        const float ma = a.overRange ? 0.0f : std::fabs(a.value);
        const float mb = b.overRange ? 0.0f : std::fabs(b.value);
        v = std::max(ma, mb) - std::min(ma, mb);
        break;
    }
    }
    return {false, v, 0};
}

float DmmCellMath::columnScale(std::span<const DmmShownValue> values) {
    // Starting at -1 marks that nothing was seen, since every magnitude is at least 0. When all
    // values are over range the result is FLT_MAX, which barLength takes as no bar.
    float scale = -1.0f;
    for (const DmmShownValue& v : values)
        if (!v.overRange) scale = std::max(scale, std::fabs(v.value));
    return scale < 0.0f ? FLT_MAX : scale;
}

std::string DmmCellMath::text(const DmmReading& live, const DmmReading& reference, std::uint8_t compareView,
                              std::uint8_t differenceMode) {
    // Live and reference text come straight from the reading's own format; only a difference is
    // computed and then formatted as an engineering number.
    if (compareView == Live) return formatDmmValue(live);
    if (compareView == Reference) return formatDmmValue(reference);
    const DmmShownValue d = shown(live, reference, compareView, differenceMode);
    std::string out;
    if (d.overRange || !core::formatEngineering(d.value, out)) return {};
    return out;
}

DmmCellMath::TextStyle DmmCellMath::textStyle(std::uint8_t flags) {
    // Order matters: pending wins over marker and over range, so a cell with both flags is plain.
    if (flags & dmm::kPending) return TextStyle::Plain;
    if (flags & dmm::kMarker) return TextStyle::BoldGrey;
    if (flags & (dmm::kOverRange | dmm::kError)) return TextStyle::DarkGreen;
    return TextStyle::Plain;
}

int DmmCellMath::barLength(const DmmShownValue& shown, float scale, int innerWidth) {
    if (shown.overRange || shown.value == 0.0f || scale == 0.0f || scale == FLT_MAX || innerWidth <= 0)
        return 0;
    // The bar is proportional to the column's largest magnitude. For example, width 100, scale 4
    // and value -1 give 25; the clamp keeps the bar inside the cell.
    const double length = static_cast<double>(innerWidth) / scale * std::fabs(shown.value);
    return static_cast<int>(std::min(length, static_cast<double>(innerWidth)));
}

bool DmmCellMath::allowsResistance(const DmmReading& vdc, const DmmReading& vac) {
    const DmmShownValue dc = side(vdc);
    const DmmShownValue ac = side(vac);
    if (dc.overRange || ac.overRange) return false;
    // The bounds are inclusive, so exactly 0.1 V DC still allows resistance.
    return dc.value >= -kMaxVdc && dc.value <= kMaxVdc && ac.value >= -kMaxVac && ac.value <= kMaxVac;
}

bool DmmCellMath::allowsCapacitance(const DmmReading& vdc, const DmmReading& vac, const DmmReading& res) {
    if (!allowsResistance(vdc, vac)) return false;
    // An open line reads over range; any reading without a value counts the same way.
    const DmmShownValue r = side(res);
    return r.overRange || r.value >= kMinOpenOhms;
}
