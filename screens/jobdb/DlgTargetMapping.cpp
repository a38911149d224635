/*
 * Edits the job's tree of locations, targets and wires in a tree control whose items carry node
 * pointers as item data. Every change goes through the TargetMappingModel created at
 * initialisation. A successful add or drag-move rebuilds the whole control from the job tree and
 * reselects the node, while a rename or delete patches the single item. The selection decides
 * which buttons are enabled and updates the current target and location. Sub-dialogs run modally
 * through the main window's WM_APP_RUN_MODAL, and OK and Cancel settle the current target against
 * the live sequence's target captured at start.
 */
#include "screens/jobdb/DlgTargetMapping.h"

#include "core/model/CurrentLocation.h"
#include "core/model/CurrentTarget.h"
#include "core/model/WireListTarget.h"
#include "core/model/WireMaskTarget.h"
#include "core/startup/Device.h"
#include "jobdb/JobDatabase.h"
#include "jobdb/JobTree.h"
#include "jobdb/SequenceGlobals.h"
#include "platform/base/DebugOutput.h"
#include "platform/base/Messages.h"
#include "platform/gui/GuiMessages.h"
#include "resources/dialogs/jobdb/JobDbTemplates.h"
#include "screens/jobdb/DlgChangeTarget.h"
#include "screens/jobdb/DlgEditTarget.h"
#include "screens/jobdb/DlgNodeName.h"
#include "screens/jobdb/JobDbBitmaps.h"
#include "ui/DlgMessage.h"
#include "ui/DlgMessageOK.h"

#include <utility>

using Ids = JobDbTemplates;

namespace {

// The export command of the main window (the job tree copied into a new job file).
constexpr int kExportCommand = 32775;

} // namespace

// Only items below the top level can be dragged, and never a wire (kind 2). The root location is
// the only top-level item, so it never moves.
bool JobTreeView::canDrag(plat::TreeItem item) const {
    const auto* node = reinterpret_cast<const TreeNode*>(getItemData(item));
    return item && getParentItem(item) != 0 && node && node->kind() != 2;
}

DlgTargetMapping::DlgTargetMapping(plat::Window* parent, SavePrompt savePrompt)
    : DlgPopup(Ids::kTargetMapping, parent), savePrompt_(std::move(savePrompt)) {
    JobDbTemplates::registerAll();
    JobDbBitmaps::install();
}

// On close the current location follows whatever target is then current.
DlgTargetMapping::~DlgTargetMapping() {
    if (JobTreeNode* target = CurrentTarget::instance().get())
        CurrentLocation::instance().set(target->parentLocation(), 1);
}

// Returns the result the main window reports for the modal dialog, such as plat::IDOK.
int DlgTargetMapping::runThroughMain(plat::ModalRequest& dialog) {
    return static_cast<int>(plat::sendMessage(plat::mainWindow(), plat::WM_APP_RUN_MODAL, 0,
                                              reinterpret_cast<plat::LParam>(&dialog)));
}

void DlgTargetMapping::tell(const std::string& text) {
    DlgMessageOK box(text, this);
    runThroughMain(box);
}

// Image indices: location 0, wire 6, target 4 with a wire list or 2 without; a null node gets -1.
int DlgTargetMapping::imageOf(const TreeNode* node) {
    if (!node) return -1;
    if (node->kind() == 0) return 0;
    if (node->kind() == 2) return 6;
    return static_cast<const JobTreeNode*>(node)->hasWireList() ? 4 : 2;
}

TreeNode* DlgTargetMapping::nodeOf(plat::TreeItem item) const {
    return item ? reinterpret_cast<TreeNode*>(tree_.getItemData(item)) : nullptr;
}

plat::TreeItem DlgTargetMapping::itemOf(const TreeNode* node) const {
    // Depth-first search over every item using an explicit stack; returns 0 when no item carries
    // the node.
    std::vector<plat::TreeItem> pending = tree_.getChildren(0);
    while (!pending.empty()) {
        const plat::TreeItem item = pending.back();
        pending.pop_back();
        if (nodeOf(item) == node) return item;
        for (plat::TreeItem child : tree_.getChildren(item))
            pending.push_back(child);
    }
    return 0;
}

void DlgTargetMapping::showImage(plat::TreeItem item, const TreeNode* node) {
    const int image = imageOf(node);
    // The selected image is the next entry in the strip, so a location shows 0 normally and 1 when
    // selected.
    tree_.setItemImage(item, image, image < 0 ? -1 : image + 1);
}

plat::TreeItem DlgTargetMapping::insertTargetNode(JobTreeNode* target, plat::TreeItem parent) {
    const plat::TreeItem item =
        tree_.insertItem(parent, target->nameRef(), reinterpret_cast<std::intptr_t>(target));
    showImage(item, target);
    // Only wire-list targets get child wire items; other targets stay leaves.
    if (auto* list = dynamic_cast<WireListTarget*>(target))
        for (int i = 0; i < list->getWireCount(); ++i) {
            WireNode* wire = list->getWire(i);
            showImage(tree_.insertItem(item, wire->nameRef(), reinterpret_cast<std::intptr_t>(wire)), wire);
        }
    tree_.expand(item);
    // The current target's item wins over its location's, because buildTree sets initialItem_ for
    // a location only while it is still 0.
    if (target == CurrentTarget::instance().get()) initialItem_ = item;
    return item;
}

plat::TreeItem DlgTargetMapping::buildTree(LocationNode* location, plat::TreeItem parent) {
    const plat::TreeItem item =
        tree_.insertItem(parent, location->nameRef(), reinterpret_cast<std::intptr_t>(location));
    showImage(item, location);
    if (location == CurrentLocation::instance().get() && !initialItem_) initialItem_ = item;
    for (int i = 0; i < location->getLocationCount(); ++i)
        buildTree(location->getLocation(i), item);
    for (int i = 0; i < location->getTargetCount(); ++i)
        insertTargetNode(location->getTarget(i), item);
    tree_.expand(item);
    return item;
}

// initialItem_ is cleared so the build finds it afresh. select is looked up only after the build,
// because every item was recreated.
void DlgTargetMapping::rebuild(const TreeNode* select) {
    tree_.deleteAllItems();
    initialItem_ = 0;
    buildTree(jobdb::JobTree::instance().root(), 0);
    if (const plat::TreeItem item = select ? itemOf(select) : initialItem_) tree_.selectItem(item);
    // This runs even when nothing is selected, so the buttons always match the new tree.
    onSelChanged();
}

bool DlgTargetMapping::onInitDialog() {
    DlgPopup::onInitDialog();
    attachOwnerDrawButton(ok_, plat::IDOK);
    attachOwnerDrawButton(cancel_, plat::IDCANCEL);
    attachOwnerDrawButton(location_, Ids::kMappingLocationId);
    attachOwnerDrawButton(target_, Ids::kMappingTargetId);
    attachOwnerDrawButton(wire_, Ids::kMappingWireId);
    attachOwnerDrawButton(edit_, Ids::kMappingEditId);
    attachOwnerDrawButton(delete_, Ids::kMappingDeleteId);
    attachOwnerDrawButton(nullTarget_, Ids::kMappingNullTargetId);
    attachOwnerDrawButton(export_, Ids::kMappingExportId);
    attachControl(tree_, Ids::kMappingTreeId);
    // The five editing buttons start disabled; the first rebuild's onSelChanged enables the right
    // ones.
    for (plat::Button* b : {&location_, &target_, &wire_, &edit_, &delete_})
        b->setEnabled(false);
    const plat::ImageList images = plat::ImageList::fromStrip(
        plat::Bitmap::load(JobDbBitmaps::kTreeImages), JobDbBitmaps::kImageWidth, JobDbBitmaps::kKeyColour);
    if (images.empty()) plat::DebugOutput::write("And why not?\r\n");
    tree_.setImageList(images);
    model_ = std::make_unique<jobdb::TargetMappingModel>(jobdb::JobTree::instance().root(),
                                                         jobdb::JobDatabase::instance().getHandle());
    // A drop asks the model to move the node. Only an actual move rebuilds, reselects the node and
    // returns true; only Failed shows the model's message.
    tree_.move = [this](plat::TreeItem dragged, plat::TreeItem target) {
        TreeNode* node = nodeOf(dragged);
        const auto result = model_->move(node, nodeOf(target));
        if (result == jobdb::TargetMappingModel::Move::Failed) tell(model_->message());
        if (result != jobdb::TargetMappingModel::Move::Moved) return false;
        rebuild(node);
        return true;
    };
    // The live sequence's target is captured once. It becomes current before the first rebuild so
    // its item is selected, and OK and Cancel compare against it.
    sequenceTarget_ = jobdb::LiveSequence.getTarget();
    if (sequenceTarget_) {
        CurrentTarget::instance().set(sequenceTarget_, 1);
        CurrentLocation::instance().set(sequenceTarget_->parentLocation(), 1);
    }
    rebuild(nullptr);
    placeTopLeft(false);
    tree_.setFocus();
    return false;
}

void DlgTargetMapping::onSelChanged() {
    TreeNode* node = nodeOf(tree_.getSelectedItem());
    for (plat::Button* b : {&location_, &target_, &wire_, &edit_, &delete_})
        b->setEnabled(false);
    if (!node) return;
    // The root location allows only Add Location. Any other location also allows a target, edit
    // and delete, and becomes the current location.
    if (auto* location = dynamic_cast<LocationNode*>(node)) {
        location_.setEnabled(true);
        if (location == jobdb::JobTree::instance().root()) return;
        target_.setEnabled(true);
        edit_.setEnabled(true);
        delete_.setEnabled(true);
        CurrentLocation::instance().set(location, 1);
        return;
    }
    // Targets (kind 1) and wires both enable Edit and Delete. Only a target enables Add Wire, when
    // it has a wire list, and becomes current together with its location.
    auto* leaf = static_cast<JobTreeNode*>(node);
    edit_.setEnabled(true);
    delete_.setEnabled(true);
    if (leaf->kind() == 1) {
        wire_.setEnabled(leaf->hasWireList() != 0);
        CurrentTarget::instance().set(leaf, 1);
        CurrentLocation::instance().set(leaf->parentLocation(), 1);
    }
}

void DlgTargetMapping::onAddLocation() {
    auto* parent = dynamic_cast<LocationNode*>(nodeOf(tree_.getSelectedItem()));
    if (!parent) return;
    DlgNodeName dialog(
        Ids::kNewLocation, this, "",
        [parent](const std::string& n) {
            // nullptr excludes no sibling from the check, since a new location has no existing
            // node to skip.
            return jobdb::TargetMappingModel::locationNameTaken(parent, n, nullptr);
        },
        "Location already exists with this name.");
    // A cancelled name dialog changes nothing; a model refusal is shown with the model's message.
    if (runThroughMain(dialog) != plat::IDOK) return;
    if (LocationNode* added = model_->addLocation(parent, dialog.name()))
        rebuild(added);
    else
        tell(model_->message());
}

void DlgTargetMapping::onAddTarget() {
    auto* location = dynamic_cast<LocationNode*>(nodeOf(tree_.getSelectedItem()));
    if (!location) return;
    // A new target starts with the wires present now, which Define Connection may have changed since
    // the current target was chosen.
    DlgEditTarget dialog(this, "", false, Device::instance().wireMap.availableWireMask(),
                         [location](const std::string& n) {
                             return jobdb::TargetMappingModel::targetNameTaken(location, n, nullptr);
                         });
    if (runThroughMain(dialog) != plat::IDOK) return;
    // The new target takes its name, wire-list choice and mask from the dialog.
    if (JobTreeNode* added = model_->addTarget(location, dialog.name(), dialog.wireList(), dialog.mask()))
        rebuild(added);
    else
        tell(model_->message());
}

void DlgTargetMapping::onAddWire() {
    auto* target = dynamic_cast<JobTreeNode*>(nodeOf(tree_.getSelectedItem()));
    // This matches the condition under which onSelChanged enables Add Wire.
    if (!target || !target->hasWireList()) return;
    DlgNodeName dialog(
        Ids::kNewWire, this, "",
        [target](const std::string& n) {
            return jobdb::TargetMappingModel::wireNameTaken(target, n, nullptr);
        },
        "Wire already exists with this name.");
    if (runThroughMain(dialog) != plat::IDOK) return;
    if (WireNode* added = model_->addWire(target, dialog.name()))
        rebuild(added);
    else
        tell(model_->message());
}

void DlgTargetMapping::onEdit() {
    TreeNode* node = nodeOf(tree_.getSelectedItem());
    bool ok = true;
    if (auto* location = dynamic_cast<LocationNode*>(node)) {
        if (location == jobdb::JobTree::instance().root()) return;
        LocationNode* parent = location->getParent();
        DlgNodeName dialog(
            Ids::kNewLocation, this, location->nameRef(),
            [parent, location](const std::string& n) {
                // The edited location is excluded, so keeping its own name never counts as a
                // duplicate.
                return jobdb::TargetMappingModel::locationNameTaken(parent, n, location);
            },
            "Location already exists with this name.");
        if (runThroughMain(dialog) != plat::IDOK) return;
        ok = model_->renameLocation(location, dialog.name());
    } else if (auto* leaf = dynamic_cast<JobTreeNode*>(node); leaf && leaf->kind() == 1) {
        LocationNode* home = leaf->parentLocation();
        DlgEditTarget dialog(this, leaf->nameRef(), leaf->hasWireList() != 0,
                             CurrentTarget::availableWiresOf(leaf), [home, leaf](const std::string& n) {
                                 return jobdb::TargetMappingModel::targetNameTaken(home, n, leaf);
                             });
        if (runThroughMain(dialog) != plat::IDOK) return;
        // Only the name and the mask go to the model; the target's wire-list choice is not passed.
        ok = model_->editTarget(leaf, dialog.name(), dialog.mask());
    } else if (auto* wire = dynamic_cast<WireNode*>(node)) {
        JobTreeNode* owner = dynamic_cast<JobTreeNode*>(wire->getParent());
        DlgNodeName dialog(
            Ids::kNewWire, this, wire->nameRef(),
            [owner, wire](const std::string& n) {
                return jobdb::TargetMappingModel::wireNameTaken(owner, n, wire);
            },
            "Wire already exists with this name.");
        if (runThroughMain(dialog) != plat::IDOK) return;
        ok = model_->renameWire(wire, dialog.name());
    } else {
        return;
    }
    if (!ok) {
        tell(model_->message());
        return;
    }
    // Only this item's text is updated. Kind 0 reads the name as a location; anything else reads
    // it as a JobTreeNode.
    tree_.setItemText(tree_.getSelectedItem(), node->kind() == 0
                                                   ? static_cast<LocationNode*>(node)->nameRef()
                                                   : static_cast<JobTreeNode*>(node)->nameRef());
}

void DlgTargetMapping::onDelete() {
    TreeNode* node = nodeOf(tree_.getSelectedItem());
    if (!node || node == jobdb::JobTree::instance().root()) return;
    // The model words the confirmation for this node. The removal also gets the live sequence's
    // target, and a refusal is shown with the model's message.
    DlgMessage ask(jobdb::TargetMappingModel::deletePrompt(node), this);
    if (runThroughMain(ask) != plat::IDOK) return;
    if (!model_->remove(node, sequenceTarget_)) {
        tell(model_->message());
        return;
    }
    // onSelChanged then re-reads whatever the control selects after the removal.
    tree_.deleteItem(tree_.getSelectedItem());
    onSelChanged();
}

void DlgTargetMapping::onOK() {
    // Nothing needs settling when no sequence target was captured or the current target is still
    // that one.
    if (sequenceTarget_ && CurrentTarget::instance().get() != sequenceTarget_) {
        // Unsaved results are saved or discarded first (the prompt leaves the live sequence empty);
        // otherwise the change of target is confirmed. Any other answer keeps the dialog open.
        int answer = plat::IDCANCEL;
        if (jobdb::LiveSequence.isUnsaved()) {
            if (savePrompt_) answer = savePrompt_();
        } else {
            DlgChangeTarget prompt(this);
            answer = runThroughMain(prompt);
        }
        if (answer != plat::IDOK) return;
        sequenceTarget_ = nullptr;
    }
    // The target and location are notified once the choice is final.
    CurrentTarget::instance().notify(0);
    CurrentLocation::instance().notify(0);
    endDialog(plat::IDOK);
}

void DlgTargetMapping::onCancel() {
    // Cancel restores the sequence's target when there was one; otherwise the target set by the
    // selection stays. Only the target is notified.
    if (sequenceTarget_) CurrentTarget::instance().set(sequenceTarget_, 1);
    CurrentTarget::instance().notify(0);
    endDialog(plat::IDCANCEL);
}

void DlgTargetMapping::onCommand(int id, int code) {
    // Only button clicks are handled here; any other notification code goes to DlgPopup.
    if (code != plat::BN_CLICKED) {
        DlgPopup::onCommand(id, code);
        return;
    }
    switch (id) {
    case Ids::kMappingLocationId:
        onAddLocation();
        break;
    case Ids::kMappingTargetId:
        onAddTarget();
        break;
    case Ids::kMappingWireId:
        onAddWire();
        break;
    case Ids::kMappingEditId:
        onEdit();
        break;
    case Ids::kMappingDeleteId:
        onDelete();
        break;
    case Ids::kMappingNullTargetId:
        // No Target clears the current target and closes through the normal OK path. That path may
        // still ask to save or confirm the change.
        CurrentTarget::instance().set(nullptr, 1);
        postMessage(plat::WM_COMMAND, plat::IDOK, 0);
        break;
    case Ids::kMappingExportId:
        // Export is posted to the main window, so it runs after this handler returns.
        plat::postMessage(plat::mainWindow(), plat::WM_COMMAND, kExportCommand, 0);
        break;
    default:
        DlgPopup::onCommand(id, code);
    }
}

void DlgTargetMapping::onNotify(int id, int code, plat::LParam extra) {
    if (id != Ids::kMappingTreeId) {
        DlgPopup::onNotify(id, code, extra);
        return;
    }
    if (code == plat::TVN_SELCHANGED) {
        onSelChanged();
    } else if (code == plat::NM_DBLCLK) {
        TreeNode* node = nodeOf(tree_.getSelectedItem());
        // Double-clicking a target accepts it like OK; locations and wires are not accepted this
        // way.
        if (node && node->kind() == 1) postMessage(plat::WM_COMMAND, plat::IDOK, 0);
    }
}
