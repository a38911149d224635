// The radio buttons of every dialog template, tapped as a finger does (a press and a release handed
// to the screen's window at the button's box): the tapped one is checked, the others of its group are
// cleared, and the radios of other groups keep their state. A group runs from an item marked as a group
// start up to the next one, whatever items lie between.

#include "tests/platform/gui/ScreenTaps.h"
#include "tests/shell/EveryTemplate.h"
#include "tests/ui/UiTestSupport.h"

#include "platform/gui/Dialog.h"
#include "platform/gui/GuiMessages.h"
#include "platform/gui/RadioButton.h"
#include "platform/gui/ScriptedModalRunner.h"

#include <map>
#include <sstream>
#include <vector>

namespace {

bool isRadio(const plat::DialogItem& it) {
    return it.kind == plat::ItemKind::Button && (it.style & plat::BS_TYPEMASK) == plat::BS_AUTORADIOBUTTON;
}

class RadioGroupsTest : public UiTest {};

} // namespace

TEST_F(RadioGroupsTest, EveryRadioOfEveryTemplateChecksItselfAndClearsOnlyItsGroup) {
    registerEveryTemplate();
    plat::ScriptedModalRunner runner;
    int tapped = 0;
    std::ostringstream groups; // what was tried, for a failure
    for (int id : plat::DialogTemplates::ids()) {
        const plat::DialogTemplate* t = plat::DialogTemplates::find(id);
        // The group of each radio, by counting group starts along the template.
        std::map<int, int> groupOf;
        int group = 0;
        for (const plat::DialogItem& it : t->items) {
            if (it.style & plat::WS_GROUP) ++group;
            if (isRadio(it)) groupOf[it.id] = group;
        }
        if (groupOf.empty()) continue;
        groups << id << ":";
        for (const auto& [radio, g] : groupOf)
            groups << " " << radio << "/" << g;
        groups << "\n";
        runner.push([&](plat::Dialog& d) {
            const auto radio = [&d](int r) { return dynamic_cast<plat::RadioButton*>(d.item(r)); };
            for (const auto& [r, g] : groupOf) {
                if (!radio(r)) {
                    ADD_FAILURE() << "template " << id << ": item " << r << " is no radio button";
                    return plat::IDCANCEL;
                }
                radio(r)->show(true); // those the program shows only in some cases too
                radio(r)->setEnabled(true);
            }
            for (const auto& [tappedId, tappedGroup] : groupOf) {
                for (const auto& [r, g] : groupOf)
                    radio(r)->setCheck(true);
                guitest::tapAt(guitest::radioBoxOf(*radio(tappedId)->widget()));
                ++tapped;
                for (const auto& [r, g] : groupOf)
                    EXPECT_EQ(radio(r)->getCheck(), r == tappedId || g != tappedGroup)
                        << "template " << id << ": tapped " << tappedId << ", radio " << r;
            }
            return plat::IDCANCEL;
        });
        plat::Dialog plain(id, &main);
        plain.doModal();
    }
    EXPECT_GT(tapped, 40) << groups.str();
    EXPECT_EQ(runner.unscripted(), 0);
    std::printf("radio groups (template: radio/group):\n%s", groups.str().c_str());
}
