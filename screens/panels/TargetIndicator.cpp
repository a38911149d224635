/*
 * Shows the live sequence's target under a TARGET label, or the current target when the sequence
 * has none, and observes both sources. A tap posts LocationIndicator's mapping command to the main
 * window, but only while the job database has a non-empty path.
 */
#include "screens/panels/TargetIndicator.h"

#include "core/model/EventIds.h"
#include "platform/gui/GuiMessages.h"
#include "platform/gui/DrawContext.h"
#include "core/model/CurrentTarget.h"
#include "core/model/JobTreeNode.h"
#include "jobdb/JobDatabase.h"
#include "jobdb/SequenceGlobals.h"
#include "platform/base/Messages.h"
#include "screens/panels/LocationIndicator.h"

#include <string>

void TargetIndicator::attachSources() {
    jobdb::LiveSequence.attach(this, EventId::SequenceResults, 1);
    CurrentTarget::instance().attach(this, EventId::CurrentTarget, 1);
}

void TargetIndicator::detachSources() {
    jobdb::LiveSequence.detach(this);
    CurrentTarget::instance().detach(this);
}

void TargetIndicator::draw(plat::DrawContext& dc, const plat::Rect& rc) {
    const JobTreeNode* target = jobdb::LiveSequence.getTarget();
    if (!target) target = CurrentTarget::instance().get();
    // With neither target set, the label gets an empty string as its value.
    labelValue(dc, rc, 0x004010, "TARGET", target ? target->nameRef() : std::string());
}

void TargetIndicator::tap() {
    if (jobdb::JobDatabase::instance().getPath().empty()) return;
    plat::postMessage(plat::mainWindow(), plat::WM_COMMAND, LocationIndicator::kMappingCommand, 0);
}
