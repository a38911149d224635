#pragma once
// What the file browser does, without its widgets: the two storage roots "\CF" and "\USB" with one
// current folder each, the listed items, the choice of the file on OK, and the file manager's folder,
// rename, delete, copy, cut and paste. Every operation answers with the operator's message text (empty
// on success); the dialog shows it. Paths stay device paths; plat::DeviceFileSystem maps them.
//
// Names are checked before they reach the file system (no "\" where only a name is meant, no "..", no
// character or length the medium cannot hold). The open job and the settings database count as in use:
// they are neither renamed, deleted nor overwritten (code 32, as the device refuses files in use).
// A job whose last save was cut short is renamed or deleted only once its journal is played back.

#include "platform/base/DeviceFileSystem.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace jobdb {

struct BrowserItem {
    std::string name;
    bool isFolder = false;
    std::uint64_t size = 0;
    std::int64_t modifiedMs = 0; // last write, milliseconds since 1970 (UTC)
    int image = -1; // 0 folder, 1 job, 2 update, 3 capture, -1 none
    std::string sizeText;
    std::string dateText;
};

class FileBrowserModel {
public:
    enum class Mode { OpenJob, NewJob, OpenUpdate, OpenPcap };
    enum Root { Cf = 0, Usb = 1 };

    // What OK did.
    struct Choice {
        enum Kind { Nothing, Message, EnteredFolder, Chosen, ConfirmOverwrite } kind = Nothing;
        std::string name;    // the name chosen (with the extension added)
        std::string path;    // its full device path
        std::string message; // Message: the text to show
    };

    FileBrowserModel(Mode mode, int storageRoot, const plat::DeviceFileSystem& device);

    Mode mode() const { return mode_; }
    std::string title() const;
    // ".VRN", ".FIX" or ".PCAP" (the capture browser also lists ".CAP").
    std::string extension() const;
    bool mustExist() const { return mode_ != Mode::NewJob; }
    bool hasFilterChoice() const { return mode_ != Mode::OpenPcap; }

    // Roots: the names of the present media ("CF", "USB") in combo order, and the chosen one.
    // fillRoots falls back to the other medium when the chosen one is missing.
    void fillRoots();
    const std::vector<std::string>& roots() const { return roots_; }
    int storageRoot() const { return storageRoot_; }
    bool rootPresent() const;
    // The root chosen by its combo text; true when it changed (the list is filled again).
    bool chooseRoot(std::string_view text);
    void goRoot();
    bool goUp();
    const std::string& currentFolder() const { return storageRoot_ == Usb ? usbFolder_ : cfFolder_; }
    std::string fullPath(std::string_view name) const;

    bool filterByExtension() const { return filterByExtension_; }
    void setFilterByExtension(bool on);
    // Lists the current folder: folders first, then the files that pass the filter. An empty message
    // when listed; otherwise the list is empty (the medium was removed, say).
    std::string fillList();
    const std::vector<BrowserItem>& items() const { return items_; }
    const BrowserItem* find(std::string_view name) const;

    // OK (and a double click): typed is the edit box, selected the list's selection.
    Choice accept(std::string_view typed, std::string_view selected, bool nameTyped);

    // A name the browser accepts to open or create: not empty, not starting with "\", no "..", and
    // every component one the medium can hold.
    static bool validName(std::string_view name);
    // A file or folder name (rename, new folder): a valid name without any "\".
    static bool validLeafName(std::string_view name);

    std::string newFolder(std::string_view name);
    std::string rename(std::string_view oldName, std::string_view newName);
    std::string remove(std::string_view name);
    // Copy or Cut: true when a file is remembered (Paste enabled).
    bool remember(std::string_view name, bool cut);
    bool pasteEnabled() const { return !clipboardPath_.empty(); }
    const std::string& clipboardName() const { return clipboardName_; }
    // confirm(name) answers "Overwrite %s?"; the message is empty after a paste or a refused overwrite.
    std::string paste(const std::function<bool(const std::string&)>& confirm);

    // The paths that are in use (the open job, the settings database); tests may set their own.
    void setInUse(std::function<std::vector<std::string>()> inUse) { inUse_ = std::move(inUse); }

    // The device clock's local time of a host instant (milliseconds since 1970, UTC), to the second.
    static std::string dateText(std::int64_t modifiedMs);
    static int imageFor(std::string_view name);

private:
    bool matchesFilter(std::string_view name) const;
    std::string& folder() { return storageRoot_ == Usb ? usbFolder_ : cfFolder_; }
    std::string rootText() const { return storageRoot_ == Usb ? "\\USB" : "\\CF"; }
    // The path, or a folder holding it, is a file in use.
    bool inUse(std::string_view path) const;
    // Plays a hot journal beside a job back into it; false when one stays (the job is left alone).
    bool settleJournal(std::string_view path) const;
    // Before a file is written at path: a journal there that no longer belongs to the file written
    // is played back or removed, so that it is never played into the new file. False when it stays.
    bool clearStrandedJournal(std::string_view path) const;
    // The Win32 code for a failed operation on path.
    int codeFor(const plat::FsStatus& status, std::string_view path) const;

    Mode mode_;
    int storageRoot_;
    const plat::DeviceFileSystem& device_;
    std::vector<std::string> roots_;
    std::vector<BrowserItem> items_;
    std::string cfFolder_;
    std::string usbFolder_;
    bool filterByExtension_ = true;
    std::string clipboardName_;
    std::string clipboardPath_;
    bool cutPending_ = false;
    std::function<std::vector<std::string>()> inUse_;
};

} // namespace jobdb
