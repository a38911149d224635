#pragma once
// "Save Sequence": the open sequence dialog in save-as mode, asking for a new sequence's name. A name
// that a stored sequence of the current target already has is refused without a message.

#include "screens/sequence/dialogs/DlgOpenSequence.h"

class DlgSaveSequenceAs : public DlgOpenSequence {
public:
    using DlgOpenSequence::DlgOpenSequence;

    int isOpenMode() const override { return 0; }
    std::string getTitle() const override { return "Save Sequence"; }
    int acceptName(const std::string& name) override;
};
