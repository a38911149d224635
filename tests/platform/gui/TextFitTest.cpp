// The text-fit check on a dialog of its own: texts too long or too tall for their boxes, and a text
// drawn over a button, are reported; texts that fit and hidden items are not.

#include "tests/platform/gui/GuiTestApp.h"

#include "platform/gui/Dialog.h"
#include "platform/gui/DialogTemplate.h"
#include "platform/gui/GuiMessages.h"
#include "platform/gui/TextFit.h"

#include <algorithm>
#include <vector>

namespace {

using guitest::GuiTest;
using plat::DialogItem;
using plat::ItemKind;

using guitest::kVis;
// 204 spans y 20 to 32 and 205 spans 26 to 40 at the same x, so they overlap by 6. 206's box is
// tiny but the item is hidden, so it is not reported. 200 fits.
constexpr DialogItem kFitItems[] = {
    {200, ItemKind::Static, "Fits", 4, 4, 60, 10, kVis | plat::SS_CENTER},
    {201, ItemKind::Static, "A sentence far too long for its little box", 4, 20, 40, 10, kVis},
    {202, ItemKind::Static, "Wide words on one line", 4, 36, 20, 10, kVis | plat::SS_CENTERIMAGE},
    {203, ItemKind::Button, "Go", 120, 4, 40, 14, kVis},
    {204, ItemKind::Static, "Over", 120, 20, 40, 12, kVis},
    {205, ItemKind::Button, "Under", 120, 26, 40, 14, kVis},
    {206, ItemKind::Static, "Hidden and far too long for anything", 4, 50, 10, 10, kVis, true},
    {207, ItemKind::Button, "A check box caption that runs on", 4, 64, 50, 10, kVis | plat::BS_AUTOCHECKBOX},
};
constexpr plat::DialogTemplate kFitTemplates[] = {{7003, 0, 0, 200, 90, plat::DS_CENTER, kFitItems}};

TEST_F(GuiTest, TextFitReportsTextsTooBigForTheirBoxesAndTextsOverButtons) {
    // The templates are added inside the test, and dialog 7003 is used only here.
    plat::DialogTemplates::add(kFitTemplates);
    plat::Dialog dialog(7003, nullptr);
    ASSERT_TRUE(dialog.create());
    const std::vector<plat::TextMisfit> misfits = plat::TextFit::check(dialog);
    std::vector<int> ids;
    for (const plat::TextMisfit& m : misfits) ids.push_back(m.id);
    // The expected vector fixes the order of the misfits as well as which ones are reported.
    EXPECT_EQ(ids, (std::vector<int>{201, 202, 204, 207}));
    const auto over = std::find_if(misfits.begin(), misfits.end(), [](const auto& m) { return m.id == 204; });
    ASSERT_NE(over, misfits.end());
    EXPECT_EQ(over->overlapsId, 205);
    // describe() names the dialog, the item, its text and the item it runs into.
    EXPECT_EQ(plat::TextFit::describe(*over), "dialog 7003 item 204 \"Over\": runs into item 205");
    // By the order checked above, front() is item 201, whose long text is expected to need more
    // height than its box.
    const plat::TextMisfit& tall = misfits.front();
    EXPECT_GT(tall.neededHeight, tall.box.height()) << plat::TextFit::describe(tall);
    dialog.destroyWindow();
}

} // namespace
