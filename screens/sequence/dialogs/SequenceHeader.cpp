/*
 * Builds the header texts and maps stages and test codes to their labels. current() prefers the
 * live sequence's target over the current one. It takes the location from that target's parent
 * only when the parent's kind is 0, otherwise from the current location. The job tree's root gives
 * no location name.
 */
#include "screens/sequence/dialogs/SequenceHeader.h"

#include "core/model/CurrentLocation.h"
#include "core/model/CurrentTarget.h"
#include "core/model/JobTreeNode.h"
#include "core/model/LocationNode.h"
#include "jobdb/JobTree.h"
#include "jobdb/SequenceGlobals.h"

SequenceHeader SequenceHeader::current() {
    SequenceHeader h;
    JobTreeNode* target = jobdb::LiveSequence.getTarget();
    // Both lookups may come up empty, leaving the target name empty.
    if (!target) target = CurrentTarget::instance().get();
    const LocationNode* location = nullptr;
    if (target) {
        target->getName(h.target);
        TreeNode* parent = target->getParent();
        if (parent && parent->kind() == 0) location = static_cast<const LocationNode*>(parent);
    }
    if (!location) location = CurrentLocation::instance().get();
    if (location && location != jobdb::JobTree::instance().root()) h.location = location->nameRef();
    return h;
}

std::string SequenceHeader::stageText(int stage) {
    static const char* const kTexts[] = {"On-hook", "Off-hook", "Disconnected", "Open Circuit", "End of Line"};
    // Only stages 0..4 have texts; any other value gives an empty string, so the labels built from
    // it start with a blank.
    return stage >= 0 && stage <= 4 ? kTexts[stage] : "";
}

std::string SequenceHeader::testText(int testCode) {
    static const char* const kTexts[] = {"NLJD test data",       "RF spectrum test data", "RF detect test data",
                                         "RF antenna test data", "FDR test data",         "DMM test data",
                                         "Classify test data",   "Audio test data"};
    // The test codes 12..19 map to the table from index 0, so code 17 gives "DMM test data".
    return testCode >= 12 && testCode <= 19 ? kTexts[testCode - 12] : "";
}

int SequenceHeader::stageOfTest(int testCode, int currentStage) {
    switch (testCode) {
    case 12:
        return 3;
    case 18:
        return 2;
    case 16:
        // For example, FDR with the current stage 0 or 1 goes to 4, while with 2 or 3 it stays in
        // that stage.
        return currentStage == 2 || currentStage == 3 ? currentStage : 4;
    default:
        return currentStage;
    }
}
