/*
 * Holds two fixed tables, one for the test screens and one for the side panels, and hands them out
 * as spans over static storage. A Screen or Panel enum value is meant to index its own row, so the
 * table order must match the enum order. The static_asserts check only the counts.
 */
#include "shell/ScreenCatalogue.h"

namespace {

// The row order follows the Screen enum, so screens()[ManualDmm] is the DMM row. The last field is
// the test kind, not the position: ManualNljd sits at index 4 but has kind 1.
constexpr ScreenCatalogue::Entry kScreens[] = {
    {174, "Manual_Audio", "Audio", 8},
    {141, "Manual_Classify", "Pair Classification", 7},
    {160, "Manual_DMM", "DMM", 6},
    {164, "Manual_FDR", "FDR", 5},
    {163, "Manual_NLJD", "NLJD", 1},
    {162, "Manual_Antenna", "RF Antenna Level", 4},
    {138, "Manual_RF_Level", "RF Level", 3},
    {161, "Manual_RF_Spectrum", "RF Spectrum", 2},
    {194, "Manual_Tracer", "Line Tracer", 9},
    {254, "Manual_VoIP", "VoIP Analysis Tools", 10},
    {274, "Manual_VoIPPLUS", "ReRU Zovi+ Analysis Tools", 11},
    {155, "Seq_Audio", "Audio", 19},
    {157, "Seq_Classify", "Pair Classification", 18},
    {152, "Seq_DMM", "DMM", 17},
    {156, "Seq_FDR", "FDR", 16},
    {158, "Seq_NLJD", "NLJD", 12},
    {137, "Seq_Antenna", "RF Antenna Level", 15},
    {154, "Seq_RF_Level", "RF Level", 14},
    {153, "Seq_RF_Spectrum", "RF Spectrum", 13},
};
// This catches a row that is added or dropped without the enum changing. A reordered row still
// passes.
static_assert(std::size(kScreens) == ScreenCatalogue::ScreenCount);

// Every panel row has test kind 0. The first row uses kPageSelectorId so that it lines up with
// Panel::PageSelector at index 0.
constexpr ScreenCatalogue::Entry kPanels[] = {
    {ScreenCatalogue::kPageSelectorId, "PanelPageSelector", "Pages", 0},
    {165, "PanelAudio", "Audio", 0},
    {144, "PanelLineBias", "Line Bias", 0},
    {145, "PanelConnection", "Connections", 0},
    {148, "PanelWireOrder", "Wire Order", 0},
    {140, "PanelBacklight", "Backlight", 0},
    {204, "PanelDigitalAudio", "Digital Audio", 0},
    {207, "PanelDefineConnection", "Define Connection", 0},
    {208, "PanelSystemScan", "System Scan", 0},
    {227, "PanelSequence", "Sequence", 0},
    {209, "PanelStatusButtons", "Status", 0},
    {210, "PanelDisplayOptions", "Display Options", 0},
    {232, "PanelCompare", "Compare", 0},
    {233, "PanelSequenceCompare", "Sequence Compare", 0},
};
static_assert(std::size(kPanels) == ScreenCatalogue::PanelCount);

} // namespace

// The span views the static array itself, so it stays valid for the program's whole run.
std::span<const ScreenCatalogue::Entry> ScreenCatalogue::screens() {
    return kScreens;
}

std::span<const ScreenCatalogue::Entry> ScreenCatalogue::panels() {
    return kPanels;
}
