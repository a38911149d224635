#include "core/model/ObservableValues.h"
#include "core/model/ObserverHooks.h"

#include <gtest/gtest.h>

namespace {

struct Silent : Observer {
    void update(std::int32_t) override {}
};

} // namespace

// Hooks go on the UI list of every observable listed; a second attach or detach does nothing, and
// the hooks leave with their owner.
TEST(ObserverHooks, AttachesAndDetachesTheWholeListOnce) {
    ObservableByte a, b;
    Silent observer;
    {
        ObserverHooks hooks(&observer);
        hooks.watch(a, 1).watch(b, 2);
        EXPECT_EQ(a.observerCount(true), 0u);
        hooks.attach();
        hooks.attach();
        EXPECT_TRUE(hooks.attached());
        for (const ObservableByte* o : {&a, &b}) {
            EXPECT_EQ(o->observerCount(true), 1u);
            EXPECT_EQ(o->observerCount(false), 0u);
        }
        hooks.detach();
        hooks.detach();
        EXPECT_EQ(a.observerCount(true) + b.observerCount(true), 0u);
        hooks.attach();
        EXPECT_EQ(b.observerCount(true), 1u);
    }
    EXPECT_EQ(a.observerCount(true) + b.observerCount(true), 0u);
}
