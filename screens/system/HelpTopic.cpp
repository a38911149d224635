/*
 * Maps a test kind and wire-pair mode to a help file and anchor. page chooses between the
 * contents-topic form and the single help page, splitting a topic at its '#'.
 */
#include "screens/system/HelpTopic.h"

std::string HelpTopic::topicFile(int testKind, std::uint8_t wirePairMode) {
    switch (testKind) {
    case 1: return "nljd.htm#nljd";
    case 2:
    case 3:
    case 4: return "rf.htm#rf";
    case 5: return "fdr.htm#fdr";
    case 6: return wirePairMode == 1 ? "dmm.htm#dmmseg" : "dmm.htm#dmm";
    case 7: return "classify.htm#classify";
    case 8: return wirePairMode == 1 ? "audio.htm#audioseg" : "audio.htm#audio";
    case 9: return "hlplttp.htm#hlp";
    case 10: return "VOIPAnalyzer.htm#voip";
    case 11: return "VOIPplus.htm#voip";
    // Kinds 12 through 19 share the sequencing topic; any other kind has none.
    default: return testKind >= 12 && testKind <= 19 ? "testseq.htm#sequencing" : "";
    }
}

std::string HelpTopic::anchor(int testKind) {
    switch (testKind) {
    case 1: return "nljd";
    case 2:
    case 3:
    case 4: return "rf";
    case 5: return "fdr";
    case 6: return "dmm";
    case 7: return "classify";
    case 8: return "audio";
    case 9: return "hlp";
    case 10: return "voip";
    default: return testKind >= 12 && testKind <= 19 ? "sequencing" : "";
    }
}

HelpPage HelpTopic::page(int testKind, std::uint8_t wirePairMode, bool contentsExists, bool helpExists,
                         const std::string& folder) {
    HelpPage page;
    if (contentsExists) {
        const std::string topic = topicFile(testKind, wirePairMode);
        if (topic.empty()) {
            page.devicePath = folder;
            return page;
        }
        // Every non-empty topic holds a '#', so the split yields the file and the anchor. For
        // example, kind 6, mode 1 and folder F give devicePath F + "dmm.htm" and anchor "dmmseg".
        const auto hash = topic.find('#');
        page.devicePath = folder + topic.substr(0, hash);
        page.anchor = topic.substr(hash + 1);
        return page;
    }
    // With neither help file present, both fields stay empty.
    if (!helpExists) return page;
    page.anchor = anchor(testKind);
    page.devicePath = page.anchor.empty() ? folder : folder + "help.htm";
    return page;
}
