#pragma once
// "Live to Ref": copies the live sequence's data into the reference sequence on a worker while the
// "Copying Sequence Data" progress dialog is shown. The UI hands in its dialog; the task owns it.

#include "core/model/ProgressTask.h"
#include "jobdb/SequenceResults.h"

#include <memory>

namespace jobdb {

class CopySequenceTask : public ProgressTask {
public:
    static constexpr const char* kDialogTitle = "Copying Sequence Data";

    // Copies from into to (the main screen passes LiveSequence and ReferenceSequence).
    CopySequenceTask(const SequenceResults& from, SequenceResults& to,
                     std::unique_ptr<ProgressDialogBase> dialog);
    ~CopySequenceTask() override;

    // The copy; always 1.
    int runTask(std::uintptr_t param) override;
    ProgressDialogBase* progressDialog() override { return dialog_.get(); }

private:
    const SequenceResults& from_;
    SequenceResults& to_;
    std::unique_ptr<ProgressDialogBase> dialog_;
};

} // namespace jobdb
