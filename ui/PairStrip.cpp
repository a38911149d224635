/*
 * Shared drawing and tap handling of the pair strips. draw asks the derived strip for each row's
 * colours and labels, and a tap maps y to a row and hands it to tapped. requestPair then sends the
 * chosen wires to the parent. The strip follows the model it attached to and repaints on any of
 * that model's three events.
 */
#include "ui/PairStrip.h"

#include "core/model/EventIds.h"
#include "platform/gui/GuiMessages.h"
#include "ui/AppFonts.h"
#include "ui/PairSelectionModel.h"

int PairStrip::rowAt(int y, int rows) {
    if (y < kTop) return -1;
    const int r = (y - kTop) / kRowHeight;
    const int inRow = (y - kTop) % kRowHeight;
    // y = 20 lands 1 pixel into row 1, giving 1; y = 17 lands 16 pixels into row 0, past the
    // 15-pixel box, giving -1.
    return (r < rows && inRow < kBox) ? r : -1;
}

void PairStrip::update(std::int32_t) {
    invalidate();
}

void PairStrip::attachObservers() {
    PairSelectionModel* m = PairSelectionModel::current();
    // Attaches only once; with no model installed nothing is followed, and a later call can still
    // attach.
    if (!m || attachedTo_) return;
    m->wirePairSelection().attach(this, EventId::WirePairSelection, 0);
    m->balancedPairs().attach(this, EventId::BalancedPairs, 0);
    m->wireMap().attach(this, EventId::WireMap, 0);
    attachedTo_ = m;
}

// From the model it attached to, even when another one (or none) is installed by now.
void PairStrip::detachObservers() {
    PairSelectionModel* m = attachedTo_;
    if (!m) return;
    m->wirePairSelection().detach(this);
    m->balancedPairs().detach(this);
    m->wireMap().detach(this);
    attachedTo_ = nullptr;
}

void PairStrip::drawBox(plat::DrawContext& dc, int x, int y, const BoxColors& c, const std::string& text) {
    const plat::Rect box = plat::Rect::fromXywh(x, y, kBox, kBox);
    dc.setPen(c.pen);
    dc.setBrush(c.brush);
    dc.roundRect(box, 2, 2);
    dc.setTextColor(c.text);
    dc.drawText(text, box, plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE);
}

void PairStrip::draw(plat::DrawContext& dc, const plat::Rect& rect) {
    // The background goes down first, so a strip with no model shows empty.
    dc.fillSolidRect(rect, parentBackground());
    PairSelectionModel* model = PairSelectionModel::current();
    if (!model) return;
    dc.setFont(&AppFonts::tahoma(8, false));
    dc.setBkMode(plat::BkMode::Transparent);
    for (int r = 0; r < rows(); ++r) {
        // Each row starts from the normal colours in case rowLook leaves them untouched.
        BoxColors c = kNormal;
        std::string first, second;
        rowLook(*model, r, c, first, second);
        const int y = kTop + r * kRowHeight;
        drawBox(dc, 0, y, c, first);
        if (!second.empty()) drawBox(dc, kSecondBoxX, y, c, second);
    }
}

void PairStrip::onLButtonDown(plat::Point p) {
    PairSelectionModel* model = PairSelectionModel::current();
    const int row = rowAt(p.y, rows());
    // Taps are ignored while some window holds the capture.
    if (!model || row < 0 || plat::Window::capture()) return;
    tapped(*model, row);
}

void PairStrip::requestPair(std::uint8_t first, std::uint8_t second) {
    if (plat::Window* p = parent())
        plat::sendMessage(p->hwnd(), plat::WM_APP_PAIR_REQUEST, 0,
                          (static_cast<plat::LParam>(first) << 16) | second);
}
