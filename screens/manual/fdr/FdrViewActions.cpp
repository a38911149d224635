#include "screens/manual/fdr/FdrViewActions.h"

#include "passes/fdr/FdrViewSettings.h"
#include "platform/gui/Button.h"
#include "platform/gui/ComboBox.h"
#include "screens/manual/fdr/FdrPairList.h"
#include "screens/manual/fdr/FdrTracePlot.h"
#include "ui/AppFonts.h"

#include <cstdio>

namespace {

FdrViewSettings& views() {
    return FdrViewSettings::instance();
}

} // namespace

void FdrViewActions::layout(FdrTracePlot& plot, plat::Button& zoomIn, plat::Button& zoomOut, FdrPairList& list) {
    if (!plot.exists()) return;
    const plat::Rect r = plot.windowRect();
    const int height = 28 + (r.height() - 28 + 7) / 8 * 8;
    plot.moveWindow(plat::Rect::fromXywh(r.left, r.top, 516, height));
    const int centre = r.left + 258;
    for (plat::Button* b : {&zoomIn, &zoomOut}) {
        if (!b->exists()) continue;
        const plat::Rect br = b->windowRect();
        const int left = b == &zoomIn ? centre - 2 - br.width() : centre + 2;
        b->moveWindow(plat::Rect::fromXywh(left, r.top + height + 4, br.width(), br.height()));
    }
    if (list.exists()) {
        const plat::Rect lr = list.windowRect();
        list.moveWindow({r.left + 516 + 5, lr.top, lr.right, lr.bottom});
    }
}

void FdrViewActions::fillVelocities(plat::ComboBox& combo) {
    combo.setFont(&AppFonts::tahoma14());
    combo.resetContent();
    for (int v = kFirstVelocity; v <= kLastVelocity; ++v) {
        char text[8];
        std::snprintf(text, sizeof text, ".%02d", v);
        const int at = combo.addString(text);
        combo.setItemData(at, v);
        if (v == kDefaultVelocity) combo.setCurSel(at);
    }
}

int FdrViewActions::chosenVelocity(const plat::ComboBox& combo) {
    const int sel = combo.getCurSel();
    return sel < 0 ? 0 : static_cast<int>(combo.getItemData(sel));
}

void FdrViewActions::setWindow(const FdrWindow& w) {
    views().view(FdrTracePlot::range()).setAll(w.minimum, w.cursor, w.maximum, 1);
}

void FdrViewActions::zoomIn() {
    setWindow(FdrView::zoomIn(FdrTracePlot::window()));
}

void FdrViewActions::zoomOut() {
    setWindow(FdrView::zoomOut(FdrTracePlot::window()));
}

void FdrViewActions::updateZoomButtons(plat::Button& zoomIn, plat::Button& zoomOut) {
    const FdrWindow w = FdrTracePlot::window();
    if (zoomIn.exists()) zoomIn.setEnabled(FdrView::canZoomIn(w));
    if (zoomOut.exists()) zoomOut.setEnabled(FdrView::canZoomOut(w));
}

void FdrViewActions::switchRange(int range) {
    const int from = FdrTracePlot::range();
    if (from == range) return;
    const FdrWindow old = FdrTracePlot::window();
    std::int32_t minimum = 0, cursor = 0, maximum = 0;
    views().view(range).getAll(&minimum, &cursor, &maximum);
    const FdrWindow target = FdrView::switchRange({minimum, cursor, maximum}, old.cursor, FdrTracePlot::step(from),
                                                  FdrTracePlot::step(range));
    views().view(range).setAll(target.minimum, target.cursor, target.maximum, 1);
    views().distanceRange.set(range, 1);
}

bool FdrViewActions::isViewKey(int keyCode) {
    return keyCode == FdrView::kZoomInKey || keyCode == FdrView::kZoomOutKey || keyCode == FdrView::kRightKey ||
           keyCode == FdrView::kLeftKey;
}

bool FdrViewActions::applyKey(int keyCode, int count) {
    if (!isViewKey(keyCode)) return false;
    const FdrWindow w = FdrTracePlot::window();
    switch (keyCode) {
    case FdrView::kZoomInKey:
        if (FdrView::canZoomIn(w)) zoomIn();
        return true;
    case FdrView::kZoomOutKey:
        if (FdrView::canZoomOut(w)) zoomOut();
        return true;
    default: {
        const FdrWindow moved = FdrView::moveCursor(w, keyCode == FdrView::kRightKey ? count : -count);
        if (moved.minimum == w.minimum && moved.maximum == w.maximum)
            views().view(FdrTracePlot::range()).setValue(moved.cursor, 1);
        else
            views().view(FdrTracePlot::range()).setAll(moved.minimum, moved.cursor, moved.maximum, 1);
        return true;
    }
    }
}
