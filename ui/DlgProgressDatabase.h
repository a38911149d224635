#pragma once
// The progress dialog titled "Accessing Database".

#include "ui/DlgProgressTitled.h"

class DlgProgressDatabase : public DlgProgressTitled {
public:
    DlgProgressDatabase(WorkerThread* worker, plat::Window* parent);
    std::string getTitle() const override;
};
