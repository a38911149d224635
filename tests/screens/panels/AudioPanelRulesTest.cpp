// The Audio panel's rules as tables: what each test kind enables, how AM and FM show, the sliders.

#include "screens/panels/AudioPanelRules.h"

#include <gtest/gtest.h>

using R = AudioPanelRules;

TEST(AudioPanelRules, VolumeAndGainSliders) {
    struct Case {
        int volume, position;
    } volume[] = {{20, 108}, {38, 108}, {108, 38}, {120, 38}, {70, 76}};
    for (const Case& c : volume)
        EXPECT_EQ(R::volumePosition(static_cast<std::uint8_t>(c.volume)), c.position) << c.volume;
    EXPECT_EQ(R::volumeLevel(38), 108);
    EXPECT_EQ(R::volumeLevel(108), 38);
    EXPECT_EQ(R::gainPosition(0), 200);
    EXPECT_EQ(R::gainPosition(255), 0);
    EXPECT_EQ(R::gainPosition(150), 50);
    EXPECT_EQ(R::gainLevel(200), 0);
    EXPECT_EQ(R::gainLevel(50), 150);
}

TEST(AudioPanelRules, KindDecidesWhatIsEnabled) {
    using E = R::Enables;
    //                      mute  sliders digBtn auto  pre    band   amFm   decode
    const E rfSpectrum{true, true, true, true, false, true, true, false};
    const E rfLevel{true, true, true, true, false, true, false, false};
    const E capture{true, true, false, false, false, false, false, false};
    const E audio{true, true, true, true, true, true, false, true};
    const E fdr{false, false, true, false, false, false, false, false};
    const E rfSeq{true, true, true, true, false, true, false, false};
    struct Case {
        int kind;
        bool digital, running;
        E expected;
    } cases[] = {
        {2, false, false, rfSpectrum},
        {13, false, false, rfSpectrum},
        {3, false, false, rfLevel},
        {4, false, false, rfLevel},
        {14, false, false, rfSeq},
        {15, false, false, rfSeq},
        {11, false, false, capture},
        {8, false, false, audio},
        {5, false, false, fdr},
        {9, false, false, fdr},
        {16, false, false, fdr},
        // Sequence audio: decode only while no test runs.
        {19, false, false, audio},
        {19, false, true, E{true, true, true, true, true, true, false, false}},
        // The digital source disables band-pass and pre whatever the kind.
        {8, true, false, E{true, true, true, true, false, false, false, true}},
        {2, true, false, E{true, true, true, true, false, false, true, false}},
        // No screen: pre allowed, decode not.
        {0, false, false, E{true, true, true, true, true, true, false, false}},
        // NLJD on a manual screen: pre not among its kinds.
        {1, false, false, E{true, true, true, true, false, true, false, false}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(R::enables(c.kind, c.digital, c.running), c.expected) << "kind " << c.kind << " digital " << c.digital;
}

TEST(AudioPanelRules, AmAndFmFollowTheKind) {
    struct Case {
        int kind;
        std::uint8_t mode;
        bool am, fm;
    } cases[] = {
        {2, 0x10, true, false}, {2, 0x08, false, true}, {13, 0x18, false, false}, {3, 0x08, true, false},
        {15, 0x00, true, false}, {8, 0x10, false, false}, {11, 0x10, false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(R::amFmChecks(c.kind, c.mode), (R::Checks{c.am, c.fm})) << c.kind << " " << int(c.mode);
    EXPECT_TRUE(R::amFmWritable(2));
    EXPECT_FALSE(R::amFmWritable(13));
    EXPECT_FALSE(R::gainSends(11));
}
