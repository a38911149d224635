#include "core/model/ActiveTestKind.h"

#include <gtest/gtest.h>

TEST(ActiveTestKind, ManualAndSequencePredicates) {
    struct Case {
        int kind;
        bool manual, sequence;
    };
    // Kind 11 is a manual screen's kind but counts as neither; 20 and above are no test screens.
    const Case cases[] = {{0, false, false}, {1, true, false},  {10, true, false}, {11, false, false},
                          {12, false, true}, {19, false, true}, {20, false, false}};
    for (const Case& c : cases) {
        ActiveTestKind.set(static_cast<std::uint8_t>(c.kind), 0);
        EXPECT_EQ(isManualTestKind(), c.manual) << c.kind;
        EXPECT_EQ(isSequenceTestKind(), c.sequence) << c.kind;
    }
    ActiveTestKind.set(0, 0);
}
