/*
 * Shows the current stage's name from ShellSettings after a STAGE label, repainting on each
 * CurrentStage event. A stage outside 0..4 gives empty text, so only the label is drawn.
 */
#include "screens/panels/StageIndicator.h"

#include "core/model/EventIds.h"
#include "platform/gui/GuiMessages.h"
#include "platform/gui/DrawContext.h"
#include "screens/panels/StatusTexts.h"
#include "ui/ShellSettings.h"

void StageIndicator::attachSources() {
    ShellSettings::instance().currentStage.attach(this, EventId::CurrentStage, 1);
}

void StageIndicator::detachSources() {
    ShellSettings::instance().currentStage.detach(this);
}

void StageIndicator::draw(plat::DrawContext& dc, const plat::Rect& rc) {
    labelValue(dc, rc, 0x004010, "STAGE", StatusTexts::stage(ShellSettings::instance().currentStage.get()));
}
