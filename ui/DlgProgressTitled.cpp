/*
 * Builds titled progress dialogs on one shared progress template and, after the base dialog has
 * initialised, binds Cancel to a green button and applies the subclass's title.
 */
#include "ui/DlgProgressTitled.h"

#include "platform/gui/GuiMessages.h"

DlgProgressTitled::DlgProgressTitled(WorkerThread* worker, plat::Window* parent)
    : DlgProgress(kTemplateId, worker, parent) {}

bool DlgProgressTitled::onInitDialog() {
    DlgProgress::onInitDialog();
    attachOwnerDrawButton(cancel_, plat::IDCANCEL);
    setTitle(getTitle());
    return true;
}
