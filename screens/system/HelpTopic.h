#pragma once
// Which help page opens for the active test kind: with the contents page present, its topic file in the
// help folder; with only the single help page, that page and the topic's anchor; with neither, nothing.
// A kind without a topic opens the help folder itself.

#include <cstdint>
#include <string>

struct HelpPage {
    std::string devicePath; // empty: no page
    std::string anchor;     // the part after '#', empty for none
};

class HelpTopic {
public:
    // `wirePairMode` 1 picks the segment topics of DMM and Audio.
    static HelpPage page(int testKind, std::uint8_t wirePairMode, bool contentsExists, bool helpExists,
                         const std::string& folder);
    // The topic file of the contents case ("dmm.htm#dmm"); empty for none.
    static std::string topicFile(int testKind, std::uint8_t wirePairMode);
    // The anchor of the single-page case; empty for none.
    static std::string anchor(int testKind);
};
