/*
 * Supplies the title that DlgProgressTitled::onInitDialog gives this progress dialog when it
 * opens.
 */
#include "ui/DlgProgressUpdateFile.h"

DlgProgressUpdateFile::DlgProgressUpdateFile(WorkerThread* worker, plat::Window* parent)
    : DlgProgressTitled(worker, parent) {}

std::string DlgProgressUpdateFile::getTitle() const {
    return "Processing Update File";
}
