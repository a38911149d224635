/*
 * Draws the JOB status cell from the job database's path, redrawn on job-database events while
 * attached. Instead of opening a panel, a tap posts a key message to the main window.
 */
#include "screens/panels/JobIndicator.h"

#include "core/model/EventIds.h"
#include "platform/gui/GuiMessages.h"
#include "platform/gui/DrawContext.h"
#include "jobdb/JobDatabase.h"
#include "platform/base/Messages.h"
#include "screens/panels/StatusTexts.h"

void JobIndicator::attachSources() {
    jobdb::JobDatabase::instance().attach(this, EventId::JobDatabase, 1);
}

void JobIndicator::detachSources() {
    jobdb::JobDatabase::instance().detach(this);
}

void JobIndicator::draw(plat::DrawContext& dc, const plat::Rect& rc) {
    labelValue(dc, rc, 0x004010, "JOB", StatusTexts::job(jobdb::JobDatabase::instance().getPath()));
}

void JobIndicator::tap() {
    plat::postMessage(plat::mainWindow(), plat::WM_APP_KEY, 32, 1);
}
