/*
 * Fills one stage's button with a colour from the live sequence's flags for that stage and draws
 * its window text centred in white. The stage number fixed at construction selects which stage is
 * observed and read. A tap sends kTapped to the parent with the button's id and window handle.
 */
#include "screens/panels/StageButton.h"

#include "core/model/EventIds.h"
#include "jobdb/SequenceGlobals.h"
#include "platform/gui/DrawContext.h"
#include "platform/gui/GuiMessages.h"

bool StageButton::isUnsaved() const {
    return jobdb::LiveSequence.stageAt(stage_).isUnsaved() != 0;
}

bool StageButton::isEmpty() const {
    return jobdb::LiveSequence.stageAt(stage_).isEmpty() != 0;
}

void StageButton::attachSources() {
    jobdb::LiveSequence.stageAt(stage_).attach(this, EventId::StageResults, 1);
}

void StageButton::detachSources() {
    jobdb::LiveSequence.stageAt(stage_).detach(this);
}

plat::ColorRef StageButton::colour(bool unsaved, bool empty) {
    // Unsaved outranks empty, so a stage with both flags set gets kUnsavedColour.
    return unsaved ? kUnsavedColour : empty ? kEmptyColour : kSavedColour;
}

void StageButton::draw(plat::DrawContext& dc, const plat::Rect& rc) {
    dc.fillSolidRect(rc, colour(isUnsaved(), isEmpty()));
    text(dc, windowText(), plat::Rect{rc.left + 2, rc.top, rc.right - 2, rc.bottom}, plat::DT_CENTER, 0xFFFFFF);
}

void StageButton::tap() {
    // Without a parent, a tap does nothing.
    if (plat::Window* p = parent())
        p->sendMessage(kTapped, static_cast<plat::WParam>(id()), static_cast<plat::LParam>(hwnd()));
}
