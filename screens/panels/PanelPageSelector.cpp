/*
 * Lists the pages of pages() in a combo box, each item's data holding the page id it opens. A
 * choice posts WM_APP_SHOW with that page to the main window, and a WM_APP_SHOW received here,
 * with the page in lParam, moves the selection to match. pageFor turns the "Compare" item into the
 * sequence compare page for test kinds 12 to 19.
 */
#include "screens/panels/PanelPageSelector.h"

#include "resources/dialogs/panels/PanelTemplates.h"
#include "ui/ScreenLayout.h"

#include "core/model/ActiveTestKind.h"

#include "platform/base/Messages.h"
#include "platform/base/UiBridge.h"
#include "platform/gui/GuiMessages.h"

const std::array<PanelPageSelector::Page, 11>& PanelPageSelector::pages() {
    // The order is the combo's order; the leading spaces indent a page under the one before it.
    static const std::array<Page, 11> kPages{{
        {"Summary", 209},
        {"Audio", 165},
        {"  Digital Audio", 204},
        {"Line Bias", 144},
        {"Connection", 145},
        {"  Define Connection", 207},
        {"Test Options", 210},
        {"Sequence", 227},
        {"Compare", kComparePage},
        {"Backlight", 140},
        {"System Scan", 208},
    }};
    return kPages;
}

PanelPageSelector::PanelPageSelector(plat::Window* parent) : Panel(PanelTemplates::kPageSelector, parent) {
    PanelTemplates::registerAll();
}

void PanelPageSelector::getRect(std::int32_t& x, std::int32_t& y, std::int32_t& cx, std::int32_t& cy) const {
    ScreenLayout::instance().getSelectorRect(x, y, cx, cy);
}

bool PanelPageSelector::onInitDialog() {
    Panel::onInitDialog();
    attachControl(combo_, PanelTemplates::kPageComboId);
    combo_.resetContent();
    for (const Page& p : pages()) {
        // The page id is kept as item data, so lookups go by id and not by position in the list.
        const int at = combo_.addString(p.text);
        combo_.setItemData(at, p.page);
    }
    return true;
}

// For example, pageFor(232, 15) gives 233, pageFor(232, 5) gives 232, and pageFor(144, 15) gives
// 144.
int PanelPageSelector::pageFor(int itemPage, int testKind) {
    return itemPage == kComparePage && testKind >= 12 && testKind <= 19 ? kSequenceComparePage : itemPage;
}

// A page without an item (the wire order, the sequence compare panel) clears the selection, so the
// combo never names a page that is not shown; the sequence compare panel shows as "Compare".
void PanelPageSelector::select(int page) {
    if (page == kSequenceComparePage) page = kComparePage;
    for (int i = 0; i < combo_.getCount(); ++i) {
        if (combo_.getItemData(i) == page) {
            combo_.setCurSel(i);
            return;
        }
    }
    combo_.setCurSel(-1);
}

plat::LResult PanelPageSelector::windowProc(std::uint32_t message, plat::WParam w, plat::LParam l) {
    if (message == plat::WM_APP_SHOW) {
        // The show message is consumed here and never reaches Panel.
        select(static_cast<int>(l));
        return 0;
    }
    const plat::LResult result = Panel::windowProc(message, w, l);
    // After the base handles WM_SIZE, the combo is stretched to the client width at its own
    // height; an empty client area leaves it as it is.
    if (message == plat::WM_SIZE && combo_.exists()) {
        const plat::Rect client = clientRect();
        if (client.width() >= 1 && client.height() >= 1)
            combo_.setWindowPos(0, 0, client.width(), combo_.windowRect().height(),
                                plat::SWP_NOACTIVATE | plat::SWP_NOZORDER);
    }
    return result;
}

void PanelPageSelector::onCommand(int id, int code) {
    if (id == PanelTemplates::kPageComboId && code == plat::CBN_SELCHANGE) {
        // The focus leaves the combo; an empty selection (-1) opens nothing.
        setFocus();
        const int at = combo_.getCurSel();
        if (at < 0) return;
        const int page = pageFor(static_cast<int>(combo_.getItemData(at)), ActiveTestKind.get());
        plat::postMessage(plat::mainWindow(), plat::WM_APP_SHOW, 0, page);
        return;
    }
    Panel::onCommand(id, code);
}
