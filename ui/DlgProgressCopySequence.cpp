/*
 * Supplies the title that DlgProgressTitled::onInitDialog sets on this progress dialog when it
 * opens.
 */
#include "ui/DlgProgressCopySequence.h"

DlgProgressCopySequence::DlgProgressCopySequence(WorkerThread* worker, plat::Window* parent)
    : DlgProgressTitled(worker, parent) {}

std::string DlgProgressCopySequence::getTitle() const {
    return "Copying Sequence Data";
}
