#pragma once
// The progress dialog titled "Processing Update File".

#include "ui/DlgProgressTitled.h"

class DlgProgressUpdateFile : public DlgProgressTitled {
public:
    DlgProgressUpdateFile(WorkerThread* worker, plat::Window* parent);
    std::string getTitle() const override;
};
