/*
 * Supplies the title that DlgProgressTitled::onInitDialog puts on this progress dialog when it
 * opens.
 */
#include "ui/DlgProgressDatabase.h"

DlgProgressDatabase::DlgProgressDatabase(WorkerThread* worker, plat::Window* parent)
    : DlgProgressTitled(worker, parent) {}

std::string DlgProgressDatabase::getTitle() const {
    return "Accessing Database";
}
