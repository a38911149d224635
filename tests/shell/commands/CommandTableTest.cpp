/*
 * Checks CommandTable's enable rules by calling each rule directly on hand-built CommandState
 * values, with no router or window. The states vary whether a test runs, a job is open, a target
 * is selected and a sequence is stored. Other states vary the test kind of the current screen and
 * the chosen layout. Also checks how stage menu items map to a sequence test kind and a stage
 * index.
 */
#include "shell/commands/CommandIds.h"
#include "shell/commands/CommandTable.h"
#include "shell/commands/MenuResource.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The default kind 6 is the DMM screen, as the kinds table below labels it. sequenceId 7 stands
// for a stored sequence.
CommandState idleWithJob(int kind = 6) {
    CommandState s;
    s.jobOpen = true;
    s.targetSelected = true;
    s.sequenceId = 7;
    s.testKind = kind;
    s.helpExists = true;
    return s;
}

// rule(id) returns a predicate over CommandState; this applies it at once.
bool enabled(int id, const CommandState& s) { return CommandTable::rule(id)(s); }

// Each bool is the expected result of the rule in one of the four states built in the test below.
struct RuleCase {
    int id;
    bool idleNoJob;      // idle, no job, no target, no sequence
    bool idleJob;        // idle, job, target, stored sequence, DMM screen
    bool runningJob;     // a test runs, job open
    bool jobNoTarget;    // idle, job, no target, no stored sequence
};

TEST(CommandTable, RuleOfEveryCommandOverTestJobTargetAndSequence) {
    using namespace cmd;
    const std::vector<RuleCase> cases = {
        {NewJob, true, true, false, true},          {OpenJob, true, true, false, true},
        {ExportJobTree, true, true, false, true},   {CloseJob, false, true, false, true},
        {JobNotes, false, true, false, true},       {TargetMapping, false, true, true, true},
        {NewSequence, false, true, false, false},   {OpenSequence, false, true, false, true},
        {SaveSequence, false, true, false, false},  {SaveSequenceAs, false, true, false, false},
        {CloseSequence, false, true, false, false}, {SequenceNotes, false, true, false, false},
        {ClearSequenceData, true, true, false, true}, {SequenceTestTypes, true, true, false, true},
        {OpenPcapFile, true, true, true, true},     {StageOnHookDmm, true, true, false, true},
        {StageEndOfLineFdr, true, true, false, true}, {ManualDmm, true, true, true, true},
        {ManualFdr, true, true, true, true},        {ManualVoipPlus, true, true, true, true},
        {SaveData, false, true, false, true},       {RecallData, false, true, false, true},
        {SaveToOnHook, false, true, false, true},   {ConfigAudio, true, true, true, true},
        {Power, true, true, true, true},            {TouchScreen, true, true, true, true},
        {Backlight, true, true, true, true},        {CalibrateFdr, true, true, false, true},
        {CalibrateDmm, true, true, false, true},    {Clock, true, true, true, true},
        {Update, true, true, true, true},           {About, true, true, true, true},
    };
    // Default-constructed apart from the DMM kind, so no job, no target and sequenceId 0.
    CommandState noJob;
    noJob.testKind = 6;
    CommandState running = idleWithJob();
    running.testRunning = true;
    CommandState noTarget = idleWithJob();
    noTarget.targetSelected = false;
    // A sequenceId of 0 counts as no stored sequence, so NewSequence and SaveSequence are refused
    // here.
    noTarget.sequenceId = 0;
    for (const RuleCase& c : cases) {
        EXPECT_EQ(enabled(c.id, noJob), c.idleNoJob) << c.id;
        EXPECT_EQ(enabled(c.id, idleWithJob()), c.idleJob) << c.id;
        EXPECT_EQ(enabled(c.id, running), c.runningJob) << c.id;
        EXPECT_EQ(enabled(c.id, noTarget), c.jobNoTarget) << c.id;
    }
}

TEST(CommandTable, WhileATestRunsOnlyAlwaysAndJobCommandsAreEnabled) {
    CommandState running = idleWithJob();
    running.testRunning = true;
    for (int id : MenuResource::commandIds()) {
        // Layout commands are checked in LayoutAndHelpRules, and OptionsSequence has no table
        // rule.
        if (id == cmd::OptionsSequence || (id >= cmd::Layout1 && id <= cmd::Layout4)) continue;
        // Only testRunning differs between the two states, so any command refused while running
        // must be refused because of the test alone.
        CommandState idle = running;
        idle.testRunning = false;
        // Whatever a running test disables must be enabled once it stops (the rule looks at the test).
        if (!enabled(id, running)) {
            EXPECT_TRUE(enabled(id, idle)) << id;
        }
    }
    CommandTable::StageItem stage;
    for (int id : MenuResource::commandIds())
        if (CommandTable::stageItem(id, stage)) {
            // Every stage item is refused while a test runs, even though the job, target and
            // sequence are all present.
            EXPECT_FALSE(enabled(id, running)) << id;
        }
}

TEST(CommandTable, SaveToTargetStagesPerTestKind) {
    using namespace cmd;
    const std::vector<int> stages = {SaveToOnHook, SaveToOffHook, SaveToDisconnected, SaveToOpenCircuit,
                                     SaveToEndOfLine};
    struct Kind {
        int kind;
        std::vector<bool> offered; // per stage
        bool saveRecall;
    };
    // offered is indexed like stages. For example, kind 1 is true only at index 3, so only
    // SaveToOpenCircuit is enabled for that kind.
    const std::vector<Kind> kinds = {
        {1, {false, false, false, true, false}, true},  // NLJD: Open Circuit only
        {2, {true, true, false, true, true}, true},     // RF Spectrum
        {3, {true, true, false, true, true}, true},     // RF Level
        {4, {true, true, false, true, true}, false},    // RF Antenna Level
        {5, {false, false, true, true, true}, true},    // FDR
        {6, {true, true, true, true, true}, true},      // DMM
        {7, {false, false, false, false, false}, false}, // Pair Classification
        {8, {true, true, true, true, true}, true},       // Audio
        {9, {false, false, false, false, false}, false}, // Line Tracer
        {10, {false, false, false, false, false}, true}, // VoIP
        {17, {false, false, false, false, false}, false}, // a sequence screen
    };
    for (const Kind& k : kinds) {
        for (std::size_t i = 0; i < stages.size(); ++i)
            EXPECT_EQ(enabled(stages[i], idleWithJob(k.kind)), k.offered[i]) << k.kind << " stage " << i;
        EXPECT_EQ(enabled(SaveData, idleWithJob(k.kind)), k.saveRecall) << k.kind;
        EXPECT_EQ(enabled(RecallData, idleWithJob(k.kind)), k.saveRecall) << k.kind;
    }
    // saveStage returns the stage index, matching SaveToOpenCircuit's position 3 in stages. A
    // command that is not a save-to item gives -1.
    EXPECT_EQ(CommandTable::saveStage(SaveToOpenCircuit), 3);
    EXPECT_EQ(CommandTable::saveStage(SaveData), -1);
}

TEST(CommandTable, LayoutAndHelpRules) {
    CommandState s = idleWithJob();
    // Example: with layout 2, Layout3 is refused and Layout1, Layout2 and Layout4 are enabled. The
    // current layout's command is the only one disabled.
    for (int layout = 0; layout < 4; ++layout) {
        s.layout = layout;
        for (int n = 0; n < 4; ++n)
            EXPECT_EQ(enabled(cmd::Layout1 + n, s), n != layout) << layout << n;
    }
    // A running test does not refuse layout or help commands; Help depends only on helpExists.
    s.testRunning = true;
    s.layout = 1;
    EXPECT_TRUE(enabled(cmd::Layout1, s));
    EXPECT_TRUE(enabled(cmd::Help, s));
    s.helpExists = false;
    EXPECT_FALSE(enabled(cmd::Help, s));
}

TEST(CommandTable, StageItemsNameTheirSequenceTestAndStage) {
    struct Case {
        int id, kind, stage;
    };
    // Stages 0 to 4 follow the order On Hook, Off Hook, Disconnected, Open Circuit, End of Line.
    // Both End of Line items share stage 4 but name different test kinds.
    for (const Case& c : std::vector<Case>{{cmd::StageOnHookDmm, 17, 0},
                                           {cmd::StageOffHookAudio, 19, 1},
                                           {cmd::StageDisconnectedClassify, 18, 2},
                                           {cmd::StageOpenCircuitNljd, 12, 3},
                                           {cmd::StageEndOfLineAntenna, 15, 4},
                                           {cmd::StageEndOfLineFdr, 16, 4}}) {
        CommandTable::StageItem item;
        ASSERT_TRUE(CommandTable::stageItem(c.id, item)) << c.id;
        EXPECT_EQ(item.testKind, c.kind);
        EXPECT_EQ(item.stage, c.stage);
    }
    CommandTable::StageItem item;
    // A manual command is not a stage item, so stageItem returns false for it.
    EXPECT_FALSE(CommandTable::stageItem(cmd::ManualDmm, item));
}

} // namespace
