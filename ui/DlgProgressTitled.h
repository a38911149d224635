#pragma once
// The progress dialog of template 202 with its Cancel button and a title of its own.

#include "resources/dialogs/base/BaseTemplates.h"
#include "ui/DlgProgress.h"
#include "ui/GreenButton.h"

#include <string>

class DlgProgressTitled : public DlgProgress {
public:
    static constexpr int kTemplateId = BaseTemplates::kProgress;

    DlgProgressTitled(WorkerThread* worker, plat::Window* parent);
    virtual std::string getTitle() const = 0;
    bool onInitDialog() override;

private:
    GreenButton cancel_;
};
