#pragma once
// What the sequence dialogs and screens say of the live sequence's place: the target (the live
// sequence's, else the current one), its location (the target's parent, else the current location; no
// name for the job tree's root), and the short texts of the stages and of the sequence tests.

#include <string>

struct SequenceHeader {
    std::string location;
    std::string target;

    static SequenceHeader current();
    // "On-hook" .. "End of Line" for 0..4, else empty.
    static std::string stageText(int stage);
    // "NLJD test data" .. "Audio test data" for the test codes 12..19, else empty (no test).
    static std::string testText(int testCode);
    // The stage whose block a test's data live in: NLJD in Open Circuit (3), classification in
    // Disconnected (2), FDR in Disconnected or Open Circuit when current, else in End of Line (4); every
    // other test in the current stage.
    static int stageOfTest(int testCode, int currentStage);
};
