#pragma once
// "Location and Target Mapping and Selection" (166): the open job's tree of locations, targets and
// wires. The selection chooses the current location and target; the buttons add, rename or change and
// delete nodes; a drag moves a location or a target. Every change goes through
// jobdb::TargetMappingModel (the job file first, then the tree), and the tree view is changed only
// after it succeeded. Each item's data is its node.

#include "jobdb/TargetMappingModel.h"
#include "platform/gui/TreeView.h"
#include "ui/DlgPopup.h"
#include "ui/GreenButton.h"

#include <functional>
#include <memory>

// The job tree: a drag held 15 pixels from an edge scrolls a line every 200 ms after the first 350 ms,
// and held over a closed location opens it after 350 ms.
class JobTreeView : public plat::TreeView {
public:
    static constexpr plat::DragTiming kDragTiming{15, 350, 200};

    JobTreeView() { setDragTiming(kDragTiming); }
    // The mapping's move; the view is rebuilt by its owner after a move.
    std::function<bool(plat::TreeItem dragged, plat::TreeItem target)> move;
    bool onDrop(plat::TreeItem dragged, plat::TreeItem target) override {
        return move && move(dragged, target);
    }
    // The root and the wires stay where they are.
    bool canDrag(plat::TreeItem item) const override;
};

class DlgTargetMapping : public DlgPopup {
public:
    // The save-sequence prompt, run when OK would leave a live sequence's unsaved results behind; IDOK
    // once they were saved or discarded. Without one, such an OK keeps the dialog open.
    using SavePrompt = std::function<int()>;

    explicit DlgTargetMapping(plat::Window* parent, SavePrompt savePrompt = {});
    ~DlgTargetMapping() override;

    bool onInitDialog() override;
    void onOK() override;
    void onCancel() override;
    void onCommand(int id, int code) override;
    void onNotify(int id, int code, plat::LParam extra) override;

    JobTreeView& tree() { return tree_; }
    // The item of a node, 0 when none shows it.
    plat::TreeItem itemOf(const TreeNode* node) const;

    // The item images (normal, selected): location 0/1, wire-mask target 2/3, wire-list target 4/5, wire 6/7.
    static int imageOf(const TreeNode* node);

private:
    plat::TreeItem buildTree(LocationNode* location, plat::TreeItem parent);
    plat::TreeItem insertTargetNode(JobTreeNode* target, plat::TreeItem parent);
    void showImage(plat::TreeItem item, const TreeNode* node);
    void rebuild(const TreeNode* select);
    TreeNode* nodeOf(plat::TreeItem item) const;
    void onSelChanged();
    void onAddLocation();
    void onAddTarget();
    void onAddWire();
    void onEdit();
    void onDelete();
    void tell(const std::string& text);
    int runThroughMain(plat::ModalRequest& dialog);

    SavePrompt savePrompt_;
    std::unique_ptr<jobdb::TargetMappingModel> model_;
    JobTreeView tree_;
    GreenButton ok_, cancel_, location_, target_, wire_, edit_, delete_, nullTarget_, export_;
    JobTreeNode* sequenceTarget_ = nullptr;
    plat::TreeItem initialItem_ = 0;
};
