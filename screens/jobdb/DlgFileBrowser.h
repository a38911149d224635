#pragma once
// The file browser over "\CF" and "\USB" (dialog 175; the capture-file variant is dialog 300): it
// chooses a file for its caller and lets the operator manage files on the way (new folder, rename,
// delete, copy, cut, paste). What it does lives in jobdb::FileBrowserModel; this dialog shows the model
// and passes the operator's actions to it. On OK the caller reads resultPath() and the root the
// operator ended on (storageRoot()), which it remembers for the next browser.

#include "jobdb/FileBrowserModel.h"
#include "platform/gui/ComboBox.h"
#include "platform/gui/EditControl.h"
#include "platform/gui/RadioButton.h"
#include "platform/gui/ReportList.h"
#include "resources/dialogs/jobdb/JobDbTemplates.h"
#include "ui/DlgPopup.h"
#include "ui/GreenButton.h"

#include <memory>
#include <string>

class DlgFileBrowser : public DlgPopup {
public:
    using Mode = jobdb::FileBrowserModel::Mode;
    // The date and time whole in the list's font ("12/31/2026 23:59:59"); the three columns beside
    // a scroll bar within the list (a deviation: see the list in docs/architecture.md).
    static constexpr int kNameWidth = 210;
    static constexpr int kSizeWidth = 67;
    static constexpr int kDateWidth = 130;

    // "Open Job" unless a variant names another mode; storageRoot 0 CF, 1 USB.
    explicit DlgFileBrowser(plat::Window* parent, int storageRoot = 0, Mode mode = Mode::OpenJob);

    const std::string& resultPath() const { return resultPath_; }
    int storageRoot() const { return model_.storageRoot(); }
    jobdb::FileBrowserModel& model() { return model_; }

    bool onInitDialog() override;
    void onOK() override;
    void onCommand(int id, int code) override;
    void onNotify(int id, int code, plat::LParam extra) override;
    plat::LResult windowProc(std::uint32_t message, plat::WParam w, plat::LParam l) override;
    void ctlColor(plat::Control& control, plat::CtlColors& colors) override;

private:
    void fillRoots();
    void fillList();
    void onSelectionChanged();
    void accept();
    void onNewFolder();
    void onRename();
    void onDelete();
    void onRemember(bool cut);
    void onPaste();
    std::string selectedName() const;
    void tell(const std::string& text);
    bool ask(const std::string& text);

    std::shared_ptr<plat::DeviceFileSystem> device_;
    jobdb::FileBrowserModel model_;
    std::string resultPath_;
    bool nameTyped_ = false;
    GreenButton ok_;
    GreenButton cancel_;
    GreenButton root_;
    GreenButton up_;
    GreenButton newFolder_;
    GreenButton rename_;
    GreenButton delete_;
    GreenButton copy_;
    GreenButton cut_;
    GreenButton paste_;
    plat::ComboBox roots_;
    plat::ReportList list_;
    plat::EditControl name_;
    plat::RadioButton allFiles_;
    plat::RadioButton extensionFiles_;
};
