/*
 * Sets up the DMM pass by storing its screen, worker thread and parts for later use.
 */
#include "manual/engine/DmmPass.h"

DmmPass::DmmPass(Screen& screen, WorkerThread& worker, Parts parts)
    : screen_(screen), worker_(worker), parts_(parts) {}
