/*
 * Draws the LOC status cell, redrawn on live-sequence and current-location events while attached,
 * and resolves the location anew on every draw. A tap posts the mapping command to the main
 * window, but only while a job path is set.
 */
#include "screens/panels/LocationIndicator.h"

#include "core/model/EventIds.h"
#include "platform/gui/GuiMessages.h"
#include "platform/gui/DrawContext.h"
#include "core/model/CurrentLocation.h"
#include "core/model/CurrentTarget.h"
#include "core/model/JobTreeNode.h"
#include "core/model/LocationNode.h"
#include "jobdb/JobDatabase.h"
#include "jobdb/SequenceGlobals.h"
#include "platform/base/Messages.h"

#include <string>

void LocationIndicator::attachSources() {
    jobdb::LiveSequence.attach(this, EventId::SequenceResults, 1);
    CurrentLocation::instance().attach(this, EventId::CurrentLocation, 1);
}

void LocationIndicator::detachSources() {
    jobdb::LiveSequence.detach(this);
    CurrentLocation::instance().detach(this);
}

const LocationNode* LocationIndicator::shownLocation() {
    const JobTreeNode* target = jobdb::LiveSequence.getTarget();
    if (!target) target = CurrentTarget::instance().get();
    // A target without a parent location falls back to the current location, not to the next
    // target.
    const LocationNode* location = target && target->parentLocation() ? target->parentLocation()
                                                                      : CurrentLocation::instance().get();
    // A location with no parent is the root, so it is shown as nothing, just as a null location
    // is.
    return location && location->getParent() ? location : nullptr;
}

void LocationIndicator::draw(plat::DrawContext& dc, const plat::Rect& rc) {
    const LocationNode* location = shownLocation();
    labelValue(dc, rc, 0x004010, "LOC", location ? location->nameRef() : std::string());
}

void LocationIndicator::tap() {
    if (jobdb::JobDatabase::instance().getPath().empty()) return;
    plat::postMessage(plat::mainWindow(), plat::WM_COMMAND, kMappingCommand, 0);
}
