/*
 * Holds the one installed pair model in an atomic pointer, so one thread may install it while
 * another reads it; nothing here deletes it.
 */
#include "ui/PairSelectionModel.h"

#include <atomic>

namespace {
std::atomic<PairSelectionModel*> g_model{nullptr};
}

void PairSelectionModel::install(PairSelectionModel* model) {
    g_model.store(model);
}
PairSelectionModel* PairSelectionModel::current() {
    return g_model.load();
}
