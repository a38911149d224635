/*
 * Shows the live sequence's name after a SEQ label, repainting through the base update on each
 * SequenceResults event while attached.
 */
#include "screens/panels/SequenceNameIndicator.h"

#include "core/model/EventIds.h"
#include "platform/gui/GuiMessages.h"
#include "platform/gui/DrawContext.h"
#include "jobdb/SequenceGlobals.h"

void SequenceNameIndicator::attachSources() {
    jobdb::LiveSequence.attach(this, EventId::SequenceResults, 1);
}

void SequenceNameIndicator::detachSources() {
    jobdb::LiveSequence.detach(this);
}

void SequenceNameIndicator::draw(plat::DrawContext& dc, const plat::Rect& rc) {
    labelValue(dc, rc, 0x004010, "SEQ", jobdb::LiveSequence.getName());
}
