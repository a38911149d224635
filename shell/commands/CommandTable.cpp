/*
 * Gives each command id its enabling rule and, for stage items, its test kind and stage. Stage
 * items are found by a linear scan of a thirty-row table, and all of them get the idle rule. Other
 * ids go through a switch whose default is always. known() consults the stage table and a separate
 * id list, not the switch, so adding a case to rule() does not make an id known.
 */
#include "shell/commands/CommandTable.h"

#include "shell/commands/CommandIds.h"

#include <algorithm>
#include <array>

namespace CommandTable {

// The command ids by their short names, within this table only.
namespace {

using namespace cmd;

// One row: the command id, its test kind (12..19, as StageItem lists them) and its stage 0..4.
struct Stage {
    int id;
    int testKind;
    int stage;
};

constexpr int kNljd = 12, kSpectrum = 13, kLevel = 14, kAntenna = 15, kFdr = 16, kDmm = 17, kClassify = 18,
              kAudio = 19;

constexpr std::array<Stage, 30> kStages{{
    {StageOnHookDmm, kDmm, 0},
    {StageOnHookAudio, kAudio, 0},
    {StageOnHookRfSpectrum, kSpectrum, 0},
    {StageOnHookRfLevel, kLevel, 0},
    {StageOnHookAntenna, kAntenna, 0},
    {StageOffHookDmm, kDmm, 1},
    {StageOffHookAudio, kAudio, 1},
    {StageOffHookRfSpectrum, kSpectrum, 1},
    {StageOffHookRfLevel, kLevel, 1},
    {StageOffHookAntenna, kAntenna, 1},
    {StageDisconnectedDmm, kDmm, 2},
    {StageDisconnectedAudio, kAudio, 2},
    {StageDisconnectedRfSpectrum, kSpectrum, 2},
    {StageDisconnectedRfLevel, kLevel, 2},
    {StageDisconnectedAntenna, kAntenna, 2},
    {StageDisconnectedFdr, kFdr, 2},
    {StageDisconnectedClassify, kClassify, 2},
    {StageOpenCircuitDmm, kDmm, 3},
    {StageOpenCircuitAudio, kAudio, 3},
    {StageOpenCircuitRfSpectrum, kSpectrum, 3},
    {StageOpenCircuitRfLevel, kLevel, 3},
    {StageOpenCircuitAntenna, kAntenna, 3},
    {StageOpenCircuitFdr, kFdr, 3},
    {StageOpenCircuitNljd, kNljd, 3},
    {StageEndOfLineDmm, kDmm, 4},
    {StageEndOfLineAudio, kAudio, 4},
    {StageEndOfLineRfSpectrum, kSpectrum, 4},
    {StageEndOfLineRfLevel, kLevel, 4},
    {StageEndOfLineAntenna, kAntenna, 4},
    {StageEndOfLineFdr, kFdr, 4},
}};

// The ids with an entry in the command table besides the stage items.
constexpr std::array kOthers{
    NewJob,         OpenJob,         CloseJob,          ExportJobTree,      JobNotes,          Update,
    TargetMapping,  OpenPcapFile,    NewSequence,       OpenSequence,       SaveSequenceAs,    SequenceNotes,
    SaveSequence,   ClearSequenceData, CloseSequence,   SequenceTestTypes,  ManualDmm,         ManualRfSpectrum,
    ManualRfLevel,  ManualAntenna,   ManualNljd,        ManualFdr,          ManualClassify,    ManualAudio,
    ManualTracer,   ManualVoip,      ManualVoipPlus,    SaveData,           SaveToOnHook,      SaveToOffHook,
    SaveToDisconnected, SaveToOpenCircuit, SaveToEndOfLine, RecallData,     ConfigConnections, ConfigAudio,
    ConfigLineBias, Power,           TouchScreen,       cmd::Backlight,     CalibrateFdr,      Help,
    About,          Clock,           Layout1,           Layout2,            Layout3,           Layout4,
    CalibrateDmm,
};

} // namespace

// The first matching row wins, and out is written only on success.
bool stageItem(int id, StageItem& out) {
    for (const Stage& s : kStages)
        if (s.id == id) {
            out = StageItem{s.testKind, s.stage};
            return true;
        }
    return false;
}

// The stage is the offset from SaveToOnHook, so the five ids must be consecutive and in stage
// order. An id two above SaveToOnHook gives 2, and anything outside the range gives -1.
int saveStage(int id) { return id >= SaveToOnHook && id <= SaveToEndOfLine ? id - SaveToOnHook : -1; }

rules::Rule rule(int id) {
    StageItem stage;
    // Stage items are tested before the switch, so they get idle whatever case a stage id might
    // otherwise match.
    if (stageItem(id, stage)) return rules::idle;
    switch (id) {
    case NewJob:
    case OpenJob:
    case ExportJobTree:
    case ClearSequenceData:
    case SequenceTestTypes:
    case CalibrateFdr:
    case CalibrateDmm:
        return rules::idle;
    case CloseJob:
    case JobNotes:
    case OpenSequence:
        return rules::idleAndJob;
    case TargetMapping:
        return rules::job;
    case NewSequence:
        return rules::newSequence;
    case SaveSequence:
    case CloseSequence:
    case SequenceNotes:
        return rules::storedSequence;
    case SaveSequenceAs:
        return rules::saveAs;
    case SaveData:
    case RecallData:
        // Each list holds testKind values. The rule also needs idle and an open job, and it finds
        // the kind by linear search.
        return rules::dataKinds({1, 2, 3, 5, 6, 8, 10});
    case SaveToOnHook:
    case SaveToOffHook:
        return rules::dataKinds({2, 3, 4, 6, 8});
    case SaveToDisconnected:
        return rules::dataKinds({5, 6, 8});
    case SaveToOpenCircuit:
        return rules::dataKinds({1, 2, 3, 4, 5, 6, 8});
    case SaveToEndOfLine:
        return rules::dataKinds({2, 3, 4, 5, 6, 8});
    case Layout1:
    case Layout2:
    case Layout3:
    case Layout4:
        // The offset from Layout1 is the layout index. With Layout1..Layout4 consecutive, Layout3
        // gives layoutNot(2) and is disabled while layout 2 is current.
        return rules::layoutNot(id - Layout1);
    case Help:
        return rules::help;
    default:
        return rules::always;
    }
}

// An id found in neither array is unknown, yet it still gets rules::always from rule().
bool known(int id) {
    StageItem stage;
    return stageItem(id, stage) || std::find(kOthers.begin(), kOthers.end(), id) != kOthers.end();
}

} // namespace CommandTable
