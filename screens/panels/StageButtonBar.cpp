/*
 * Owns a column of test result buttons for one stage: the common tests Dmm through RfAntenna, then
 * the stage's extras, in that order, so button i sits in row i. create makes each child window
 * after the bar itself, and place stacks the children kRowHeight apart across the bar's width.
 * Attaching and detaching are passed to every button, and the destructor detaches so no button
 * remains attached once the bar is gone.
 */
#include "screens/panels/StageButtonBar.h"

#include "platform/gui/DrawContext.h"
#include "platform/gui/GuiMessages.h"

namespace {

using B = TestResultButton;

// The extras of each stage.
std::vector<B::Test> extrasOf(int stage) {
    // Stages without a case, including 0 and 1, get no extras.
    switch (stage) {
    case 2:
        return {B::Fdr, B::Classify};
    case 3:
        return {B::Fdr, B::Nljd};
    case 4:
        return {B::Fdr};
    default:
        return {};
    }
}

} // namespace

StageButtonBar::StageButtonBar(int stage) : stage_(stage) {
    // The loop relies on Dmm..RfAntenna being consecutive enum values; the common buttons are
    // built without a stage.
    for (int t = B::Dmm; t <= B::RfAntenna; ++t)
        buttons_.push_back(std::make_unique<B>(static_cast<B::Test>(t)));
    for (B::Test t : extrasOf(stage))
        buttons_.push_back(std::make_unique<B>(t, stage));
}

StageButtonBar::~StageButtonBar() {
    detachSources();
}

int StageButtonBar::extraCount() const {
    return static_cast<int>(extrasOf(stage_).size());
}

bool StageButtonBar::create(std::uint32_t style, const plat::Rect& rect, plat::Window* parent, int id) {
    if (!BufferedWnd::create(style, rect, parent, id)) return false;
    for (auto& b : buttons_) {
        // Each child's control id is kFirstId plus its test value. A child that fails to create
        // makes create return false, and the children already created stay.
        if (!b->create(plat::WS_CHILD | plat::WS_VISIBLE, plat::Rect{}, this, B::kFirstId + b->test())) return false;
        b->setWindowText(B::name(b->test()));
    }
    place(rect);
    return true;
}

void StageButtonBar::place(const plat::Rect& rect) {
    // place may run before the bar exists; then only the buttons that exist are moved. Button
    // positions are relative to the bar, so button 2 lands at y 36.
    if (exists()) moveWindow(rect, true);
    const int width = rect.width();
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        if (buttons_[i]->exists())
            buttons_[i]->moveWindow(plat::Rect::fromXywh(0, static_cast<int>(i) * kRowHeight, width, kRowHeight),
                                    true);
}

void StageButtonBar::draw(plat::DrawContext& dc, const plat::Rect& rect) {
    dc.fillSolidRect(rect, kBackground);
}

void StageButtonBar::attachSources() {
    for (auto& b : buttons_)
        b->attachSources();
}

void StageButtonBar::detachSources() {
    for (auto& b : buttons_)
        b->detachSources();
}
