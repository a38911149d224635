/*
 * Shows the About popup. The title and start-up log given to the constructor are applied in
 * onInitDialog, the log box starts hidden, and the log button toggles the box along with its own
 * label.
 */
#include "screens/system/DlgAbout.h"

#include "resources/dialogs/base/BaseTemplates.h"
#include "ui/AppFonts.h"

#include "platform/gui/GuiMessages.h"

#include <utility>

DlgAbout::DlgAbout(std::string title, std::string startupLog, plat::Window* parent)
    : DlgPopup(kTemplateId, parent), title_(std::move(title)), log_(std::move(startupLog)) {
    SystemTemplates::registerAll();
}

bool DlgAbout::onInitDialog() {
    DlgPopup::onInitDialog();
    attachOwnerDrawButton(close_, plat::IDOK);
    attachOwnerDrawButton(logButton_, kLogButtonId);
    attachControl(logBox_, kLogId);
    attachControl(titleText_, BaseTemplates::kTitleId);
    attachControl(model_, kModelId);
    setControlFont(BaseTemplates::kTitleId, AppFonts::tahoma18Bold(), true);
    setControlFont(kModelId, AppFonts::tahoma12Bold(), true);
    // The five consecutive ids from kAboutFirstLineId are the text lines that get the bold font.
    for (int id = SystemTemplates::kAboutFirstLineId; id < SystemTemplates::kAboutFirstLineId + 5; ++id)
        setControlFont(id, AppFonts::tahoma12Bold(), true);
    setTitle(title_);
    setControlText(kLogId, log_);
    logBox_.show(false);
    setControlText(kLogButtonId, "Show Log");
    placeTopLeft(false);
    return true;
}

// Reports hidden until the box's window exists.
bool DlgAbout::logShown() const { return logBox_.exists() && logBox_.isVisible(); }

void DlgAbout::onCommand(int id, int code) {
    if (id != kLogButtonId) return DlgPopup::onCommand(id, code);
    // The state is read from the box itself rather than a stored flag, so the label and the box
    // cannot drift apart.
    const bool show = !logShown();
    logBox_.show(show);
    setControlText(kLogButtonId, show ? "Hide Log" : "Show Log");
}
