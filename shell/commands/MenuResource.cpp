/*
 * Builds the main menu once as a tree of MenuNode values and returns references to that single
 * copy. Items hold a text and a command id. Sub-menus hold a text, id 0 and their children, and
 * separators are default nodes. commandIds walks the tree depth-first and keeps the first
 * occurrence of each nonzero id, so TargetMapping, listed under both Job and Options, is returned
 * once, at its Job position.
 */
#include "shell/commands/MenuResource.h"

#include "shell/commands/CommandIds.h"

#include <algorithm>

namespace {

// A leaf with no children, so isSubMenu is false and collect records its id.
MenuNode item(const char* text, int id) { return MenuNode{text, id, {}}; }
// Every field is defaulted, which is the exact shape isSeparator tests for. collect skips it
// because its id is 0.
MenuNode separator() { return MenuNode{}; }
// Id 0 keeps the sub-menu itself out of the id list, while collect still descends into its items.
MenuNode sub(const char* text, std::vector<MenuNode> items) { return MenuNode{text, 0, std::move(items)}; }

std::vector<MenuNode> build() {
    using namespace cmd;
    // The six top-level entries must stay in the order of MenuResource::SubMenu, because subMenu()
    // indexes this vector with that enum and at() throws past the sixth entry.
    return {
        sub("Job", {item("New Job", NewJob), item("Open Job", OpenJob), separator(), item("Close Job", CloseJob),
                    separator(), item("Job Notes", JobNotes), separator(),
                    item("Location and Target Mapping", TargetMapping)}),
        sub("Sequence",
            {item("New Sequence", NewSequence), item("Open Sequence", OpenSequence), separator(),
             item("Save Sequence", SaveSequence), item("Save Sequence as ...", SaveSequenceAs), separator(),
             item("Close Sequence", CloseSequence), separator(), item("Sequence Notes", SequenceNotes), separator(),
             item("Clear Sequence Data", ClearSequenceData), separator(),
             sub("Stage",
                 {sub("On-hook", {item("DMM", StageOnHookDmm), item("Audio Detect", StageOnHookAudio),
                                  item("RF Spectrum", StageOnHookRfSpectrum), item("RF Level", StageOnHookRfLevel),
                                  item("RF Antenna Level", StageOnHookAntenna)}),
                  sub("Off-hook", {item("DMM", StageOffHookDmm), item("Audio Detect", StageOffHookAudio),
                                   item("RF Spectrum", StageOffHookRfSpectrum), item("RF Level", StageOffHookRfLevel),
                                   item("RF Antenna Level", StageOffHookAntenna)}),
                  sub("Disconnected",
                      {item("DMM", StageDisconnectedDmm), item("Audio Detect", StageDisconnectedAudio),
                       item("RF Spectrum", StageDisconnectedRfSpectrum), item("RF Level", StageDisconnectedRfLevel),
                       item("RF Antenna Level", StageDisconnectedAntenna), separator(),
                       item("FDR", StageDisconnectedFdr), item("Classify Pairs", StageDisconnectedClassify)}),
                  sub("Open Circuit",
                      {item("DMM", StageOpenCircuitDmm), item("Audio Detect", StageOpenCircuitAudio),
                       item("RF Spectrum", StageOpenCircuitRfSpectrum), item("RF Level", StageOpenCircuitRfLevel),
                       item("RF Antenna Level", StageOpenCircuitAntenna), separator(), item("FDR", StageOpenCircuitFdr),
                       item("NLJD", StageOpenCircuitNljd)}),
                  sub("End-of-Line",
                      {item("DMM", StageEndOfLineDmm), item("Audio Detect", StageEndOfLineAudio),
                       item("RF Spectrum", StageEndOfLineRfSpectrum), item("RF Level", StageEndOfLineRfLevel),
                       item("RF Antenna Level", StageEndOfLineAntenna), separator(),
                       item("FDR", StageEndOfLineFdr)})})}),
        sub("Manual",
            {item("Classify Pairs", ManualClassify), item("DMM", ManualDmm), item("Audio", ManualAudio),
             item("RF Level", ManualRfLevel), item("RF Spectrum", ManualRfSpectrum),
             item("RF Antenna Level", ManualAntenna), item("NLJD", ManualNljd), item("FDR", ManualFdr),
             item("VoIP Analysis", ManualVoip), item("ReRU Zovi+", ManualVoipPlus), item("Line Tracer", ManualTracer),
             separator(), item("Save Data", SaveData),
             sub("Save Data to a Target",
                 {item("On-hook", SaveToOnHook), item("Off-hook", SaveToOffHook),
                  item("Disconnected", SaveToDisconnected), item("Open Circuit", SaveToOpenCircuit),
                  item("End-of-Line", SaveToEndOfLine)}),
             item("Recall Data", RecallData)}),
        sub("Options", {item("Sequence", OptionsSequence), item("Target", TargetMapping)}),
        sub("Config", {item("Audio\tA", ConfigAudio), item("Line bias\tB", ConfigLineBias),
                       item("Connections\tC", ConfigConnections)}),
        sub("System",
            {item("Power", Power), item("Touch Screen", TouchScreen), item("Backlight", cmd::Backlight),
             item("Calibrate FDR", CalibrateFdr), item("Calibrate DMM", CalibrateDmm), item("Clock", Clock),
             sub("Scheme", {item("Layout 1", Layout1), item("Layout 2", Layout2), item("Layout 3", Layout3),
                            item("Layout 4", Layout4)}),
             item("Update", Update), item("Help", Help), item("About", About)}),
    };
}

// Pre-order: a node's id is added before its children are visited, which yields menu order. The
// linear find makes each insertion cost the number of ids already gathered.
void collect(const std::vector<MenuNode>& nodes, std::vector<int>& ids) {
    for (const MenuNode& n : nodes) {
        if (n.id && std::find(ids.begin(), ids.end(), n.id) == ids.end()) ids.push_back(n.id);
        collect(n.items, ids);
    }
}

} // namespace

// A function-local static is built on the first call, with initialisation that C++11 makes
// thread-safe, and lives until program exit, so the returned reference stays valid for the rest of
// the program.
const std::vector<MenuNode>& MenuResource::menu() {
    static const std::vector<MenuNode> table = build();
    return table;
}

// Walks the cached tree on each call and returns a new vector; the id list itself is not cached.
std::vector<int> MenuResource::commandIds() {
    std::vector<int> ids;
    collect(menu(), ids);
    return ids;
}
