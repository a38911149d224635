#pragma once
// The progress dialog titled "Copying Sequence Data".

#include "ui/DlgProgressTitled.h"

class DlgProgressCopySequence : public DlgProgressTitled {
public:
    DlgProgressCopySequence(WorkerThread* worker, plat::Window* parent);
    std::string getTitle() const override;
};
