/*
 * Refuses a typed name when a stored row already uses it for the same target row id. Without a
 * current target, any name is accepted.
 */
#include "screens/sequence/dialogs/DlgSaveSequenceAs.h"

#include "core/model/CurrentTarget.h"
#include "core/model/JobTreeNode.h"

int DlgSaveSequenceAs::acceptName(const std::string& name) {
    const JobTreeNode* target = CurrentTarget::instance().get();
    if (!target) return 1;
    for (const jobdb::SequenceRow& row : rows())
        if (row.targetRowId == target->getRowId() && row.name == name) return 0;
    return 1;
}
