/*
 * Checks the scenario parser: the built-in default scenario's pair values and reflections, and
 * errors that start with the file name and 1-based line and leave the earlier model untouched. Key
 * scripts of timed key and knob steps are checked the same way, including that a failed parse
 * keeps the steps already loaded.
 */
#include "sim/LineModel.h"
#include "sim/KeyScript.h"
#include "sim/Simulator.h"

#include <gtest/gtest.h>

TEST(LineModel, TheDefaultScenarioShowsALiveLineAndIdlePairs) {
    sim::Simulator simulator; // loads the built-in default.scn
    const sim::LineModel& line = simulator.lineModel();
    EXPECT_DOUBLE_EQ(line.pair(4, 5).vdc, -48.0);
    // The same pair read in either order gives the same values.
    EXPECT_DOUBLE_EQ(line.pair(5, 4).vdc, -48.0);
    EXPECT_NEAR(line.pair(1, 2).vdc, 0.0, 0.005); // a few millivolts of pick-up
    EXPECT_NEAR(line.pair(3, 6).cap, 5.2e-9, 0.5e-9);
    // kShield and kEarth stand in as wires, so leakage to them reads like any other pair.
    EXPECT_NEAR(line.pair(7, sim::LineModel::kShield).res, 25e6, 5e6);
    EXPECT_NEAR(line.pair(sim::LineModel::kEarth, 2).res, 25e6, 5e6);
    // The two pairs the DMM's voltage check is shown on: a stray 5 V, and a leaky pair.
    EXPECT_DOUBLE_EQ(line.pair(4, 2).vdc, 5.0);
    EXPECT_DOUBLE_EQ(line.pair(6, 7).vdc, 0.05);
    EXPECT_DOUBLE_EQ(line.pair(6, 7).vac, 0.1);
    EXPECT_DOUBLE_EQ(line.pair(6, 7).res, 2e5);
    bool openAt100 = false;
    // The open at 100 may be recorded on 4-5 or on a pair starting at wire 1; any one match is
    // enough.
    for (const sim::Reflection& r : line.reflections())
        openAt100 |=
            r.kind == "open" && r.distance == 100 && ((r.wireA == 4 && r.wireB == 5) || r.wireA == 1);
    EXPECT_TRUE(openAt100);
}

TEST(LineModel, ParseErrorsNameTheLineAndKeepTheModel) {
    struct Case {
        const char* text;
        const char* where; // expected at the start of the error
        const char* what;  // expected inside it
    };
    const Case cases[] = {
        {"pair 1-2 res=1e6\nbogus 1\n", "t.scn:2: ", "unknown record"},
        {"pair 1-9 res=1\n", "t.scn:1: ", "bad pair"},
        {"pair 2-2 res=1\n", "t.scn:1: ", "itself"},
        {"# fine\n\npair 1-2 res=abc\n", "t.scn:3: ", "bad number for res"},
        {"pair 1-2 colour=red\n", "t.scn:1: ", "unknown key 'colour'"},
        {"pair 1-2 res=-5\n", "t.scn:1: ", "negative"},
        {"reflection distance=100\n", "t.scn:1: ", "missing pair"},
        {"reflection pair=1-2 kind=bent\n", "t.scn:1: ", "kind must be"},
        {"tone pair=4-5 freq\n", "t.scn:1: ", "key=value"},
    };
    for (const Case& c : cases) {
        sim::LineModel line;
        std::string ignored;
        // Loading 4-5 at -48 V first lets the last check see whether a failing parse disturbed the
        // model.
        ASSERT_TRUE(line.parse("pair 4-5 vdc=-48\n", ignored));
        std::string error;
        EXPECT_FALSE(line.parse(c.text, error, "t.scn")) << c.text;
        // rfind with position 0 only matches at the start, so this is a starts-with test.
        EXPECT_EQ(error.rfind(c.where, 0), 0u) << error;
        EXPECT_NE(error.find(c.what), std::string::npos) << error;
        EXPECT_DOUBLE_EQ(line.pair(4, 5).vdc, -48.0) << "a failed load keeps the model";
    }
}

TEST(KeyScript, ParsesStepsAndNamesTheBadLine) {
    sim::KeyScript script;
    std::string error;
    // A trailing comment is ignored, 0x10 reads as 16, and two steps may share the same time.
    ASSERT_TRUE(script.parse("# panel\nat 0 key 32\nat 1500 knob -3  # back\nat 1500 key 0x10\n", error))
        << error;
    ASSERT_EQ(script.steps().size(), 3u);
    EXPECT_EQ(script.steps()[1].kind, sim::KeyScript::Step::Kind::Knob);
    EXPECT_EQ(script.steps()[1].value, -3);
    EXPECT_EQ(script.steps()[2].value, 16);
    // Refused: key above 255, knob 200, times going backwards, a non-numeric time, an unknown
    // action, an unknown keyword and an extra argument.
    for (const char* bad : {"at 10 key 256", "at 10 knob 200", "at 20 key 1\nat 10 key 1", "at x key 1",
                            "at 10 press 1", "after 10 key 1", "at 10 key 1 2"}) {
        EXPECT_FALSE(script.parse(bad, error, "s.txt")) << bad;
        EXPECT_EQ(error.rfind("s.txt:", 0), 0u) << error;
    }
    // Every failed parse above left the first script's three steps in place.
    EXPECT_EQ(script.steps().size(), 3u);
}
