/*
 * Drives a file browser over the CF or USB storage root. It lists the current folder, resolves a
 * typed or selected name into a choice, and creates, renames, deletes, copies and moves entries.
 * The current folder, the list items_ and the clipboard are the state these operations share; each
 * operation that changes a folder refills or patches items_. A job's journal is settled before the
 * job is moved, deleted or copied, and a stranded journal at the destination is cleared. Files the
 * inUse_ list holds are refused. Failures become operator text through codeFor and errorText.
 */
#include "jobdb/FileBrowserModel.h"

#include "jobdb/JobDatabase.h"
#include "jobdb/JobJournal.h"
#include "jobdb/SettingsDB.h"
#include "platform/base/DeviceClock.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace jobdb {

namespace {

bool endsWithNoCase(std::string_view text, std::string_view tail) {
    // A text shorter than the tail never matches.
    if (text.size() < tail.size()) return false;
    return plat::DeviceFileSystem::sameName(text.substr(text.size() - tail.size()), tail);
}

// All-blank text gives an empty string; for example, "  JOB.VRN\r\n" becomes "JOB.VRN".
std::string trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

// Only the first "%s" is replaced; a format without one comes back unchanged.
std::string withName(const char* format, std::string_view name) {
    std::string text(format);
    const auto at = text.find("%s");
    return at == std::string::npos ? text : text.replace(at, 2, name);
}

// What a code means, in the operator's words; empty for a code the browser does not name.
std::string meaning(int code) {
    switch (code) {
    case 2: return "file not found";
    case 5: return "access denied";
    case 32: return "the file is in use";
    case 112: return "the medium is full";
    case 123: return "invalid name";
    default: return {};
    }
}

// The operator's text for a code: the phrase of the table, else "<prefix>Code = n" (or the
// operation's own text for the codes it names differently) followed by what the code means.
std::string errorText(const std::string& prefix, int code, const char* invalidName, const char* exists,
                      const std::string& otherwise, std::string why = {}) {
    // For example, a file_exists failure maps to 183 and gives prefix + exists. Code 32 with no
    // why gives otherwise + "Code = 32 (the file is in use)".
    switch (code) {
    case 161: return prefix + invalidName;
    case 3: return prefix + "Invalid path.";
    case 80:
    case 183: return prefix + exists;
    case 206: return prefix + "Path too long.";
    default: break;
    }
    // A caller's why replaces the table's meaning, as kUnfinishedSave does for code 32.
    if (why.empty()) why = meaning(code);
    return otherwise + "Code = " + std::to_string(code) + (why.empty() ? "" : " (" + why + ")");
}

// A job whose last save was cut short, with the journal that could not be played back into it.
constexpr const char* kUnfinishedSave = "the job's last save is unfinished";

// 32 is the code that meaning() names "the file is in use"; rename, remove and paste report busy
// files with it.
constexpr int kSharingViolation = 32;

} // namespace

FileBrowserModel::FileBrowserModel(Mode mode, int storageRoot, const plat::DeviceFileSystem& device)
    : mode_(mode), storageRoot_(storageRoot == Usb ? Usb : Cf), device_(device) {
    // The list is rebuilt on each call to inUse, so it holds whatever job is open at that moment;
    // an empty job path adds nothing beyond the settings database.
    inUse_ = [] {
        std::vector<std::string> paths{SettingsDB::kPath};
        if (std::string job = JobDatabase::instance().getPath(); !job.empty()) paths.push_back(std::move(job));
        return paths;
    };
}

std::string FileBrowserModel::title() const {
    switch (mode_) {
    case Mode::OpenJob: return "Open Job";
    case Mode::NewJob: return "New Job";
    case Mode::OpenUpdate: return "Open Update";
    case Mode::OpenPcap: return "Open PCAP File";
    }
    return {};
}

std::string FileBrowserModel::extension() const {
    switch (mode_) {
    case Mode::OpenUpdate: return ".FIX";
    case Mode::OpenPcap: return ".PCAP";
    default: return ".VRN";
    }
}

void FileBrowserModel::fillRoots() {
    roots_.clear();
    const bool cf = device_.isFolder("\\CF");
    const bool usb = device_.isFolder("\\USB");
    if (cf) roots_.push_back("CF");
    if (usb) roots_.push_back("USB");
    // If the chosen root is absent and the other is present, the choice switches to it; with
    // neither present it stays as it was.
    if (storageRoot_ == Usb && !usb && cf) storageRoot_ = Cf;
    else if (storageRoot_ == Cf && !cf && usb) storageRoot_ = Usb;
}

bool FileBrowserModel::rootPresent() const { return device_.isFolder(rootText()); }

bool FileBrowserModel::chooseRoot(std::string_view text) {
    // Any text other than "USB" chooses Cf; choosing the current root again returns false and does
    // not refill the list.
    const int chosen = text == "USB" ? Usb : Cf;
    if (chosen == storageRoot_) return false;
    storageRoot_ = chosen;
    fillList();
    return true;
}

void FileBrowserModel::goRoot() {
    folder().clear();
    fillList();
}

bool FileBrowserModel::goUp() {
    std::string& current = folder();
    // Folder paths are built as "\\name" segments: "\\JOBS\\OLD" becomes "\\JOBS", and the root,
    // an empty folder with no backslash, returns false.
    const auto last = current.rfind('\\');
    if (last == std::string::npos) return false;
    current.erase(last);
    fillList();
    return true;
}

std::string FileBrowserModel::fullPath(std::string_view name) const {
    return rootText() + currentFolder() + "\\" + std::string(name);
}

void FileBrowserModel::setFilterByExtension(bool on) {
    filterByExtension_ = on;
    fillList();
}

int FileBrowserModel::imageFor(std::string_view name) {
    // Names of four characters or fewer get -1, so ".VRN" alone gets no image. Otherwise .VRN
    // gives 1, .FIX gives 2, and .PCAP or .CAP gives 3.
    if (name.size() <= 4) return -1;
    if (endsWithNoCase(name, ".VRN")) return 1;
    if (endsWithNoCase(name, ".FIX")) return 2;
    if (endsWithNoCase(name, ".PCAP") || endsWithNoCase(name, ".CAP")) return 3;
    return -1;
}

std::string FileBrowserModel::dateText(std::int64_t modifiedMs) {
    const plat::SystemTime local = plat::DeviceClock::instance().localTimeAtHost(modifiedMs);
    char text[64];
    std::snprintf(text, sizeof text, "%d/%d/%d %d:%02d:%02d", local.wMonth, local.wDay, local.wYear, local.wHour,
                  local.wMinute, local.wSecond);
    return text;
}

bool FileBrowserModel::matchesFilter(std::string_view name) const {
    // In OpenPcap mode the filter always applies, whatever filterByExtension_ says; in other modes
    // turning filterByExtension_ off admits every file.
    if (mode_ == Mode::OpenPcap)
        return name.size() > 4 && (endsWithNoCase(name, ".PCAP") || endsWithNoCase(name, ".CAP"));
    return !filterByExtension_ || endsWithNoCase(name, extension());
}

std::string FileBrowserModel::fillList() {
    items_.clear();
    std::vector<plat::DeviceEntry> entries;
    const plat::FsStatus status = device_.list(rootText() + currentFolder(), "*.*", entries);
    // When listing fails, items_ stays empty and the status message is returned; success returns
    // an empty string.
    if (!status) return status.message();
    std::vector<BrowserItem> files;
    for (const plat::DeviceEntry& entry : entries) {
        if (entry.name == "." || entry.name == "..") continue;
        // Folders ignore the filter and get image 0; build files are hidden in every mode.
        if (!entry.isFolder && (!matchesFilter(entry.name) || JobJournal::isBuildFile(entry.name))) continue;
        BrowserItem item{entry.name, entry.isFolder, entry.size, entry.modifiedMs,
                         entry.isFolder ? 0 : imageFor(entry.name), std::to_string(entry.size),
                         dateText(entry.modifiedMs)};
        (entry.isFolder ? items_ : files).push_back(std::move(item));
    }
    // Folders come first, then files, each in the order the device listed them.
    items_.insert(items_.end(), std::make_move_iterator(files.begin()), std::make_move_iterator(files.end()));
    return {};
}

const BrowserItem* FileBrowserModel::find(std::string_view name) const {
    for (const BrowserItem& item : items_)
        if (item.name == name) return &item;
    return nullptr;
}

bool FileBrowserModel::validName(std::string_view name) {
    // A name is rejected if it is empty, starts with a backslash or holds "..". The split decides
    // everything else.
    if (name.empty() || name.front() == '\\' || name.find("..") != std::string_view::npos) return false;
    // A name that is only too long stays valid: the medium refuses it with "Path too long.".
    std::vector<std::string> parts;
    const plat::FsStatus status = plat::DeviceFileSystem::split(name, parts);
    return status.ok() || status.code() == std::errc::filename_too_long;
}

bool FileBrowserModel::validLeafName(std::string_view name) {
    // A leaf name also may not hold either slash.
    return validName(name) && name.find_first_of("\\/") == std::string_view::npos;
}

FileBrowserModel::Choice FileBrowserModel::accept(std::string_view typedText, std::string_view selected,
                                                  bool nameTyped) {
    // A typed name wins unless it is invalid while the selection is valid; without typing, the
    // selection wins unless it is invalid. If both are invalid, an empty Choice comes back.
    const std::string typed = trim(typedText);
    const bool typedValid = validName(typed);
    const bool selectedValid = validName(selected);
    if (!typedValid && !selectedValid) return {};
    std::string name;
    if (nameTyped) name = typedValid || !selectedValid ? typed : std::string(selected);
    else name = selectedValid ? std::string(selected) : typed;

    std::string path = fullPath(name);
    // For example, "JOB" with no such entry becomes "JOB.VRN" in the job modes, while "JOB.V1"
    // keeps its name because it has a dot.
    if (!device_.exists(path) && name.find('.') == std::string::npos) {
        name += extension();
        path = fullPath(name);
    }
    if (!device_.exists(path)) {
        // A missing name is an error only in the modes that must open an existing file; otherwise
        // it is chosen as a new file.
        if (mustExist()) return {Choice::Message, name, path, withName("%s does not exist.", name)};
        return {Choice::Chosen, name, path, {}};
    }
    if (device_.isFolder(path)) {
        // A folder is entered: the current folder grows by "\\name" and the list is refilled.
        folder() += "\\" + name;
        fillList();
        return {Choice::EnteredFolder, name, path, {}};
    }
    if (mustExist()) return {Choice::Chosen, name, path, {}};
    // An existing file is replaced only by the job creation, once the new job is complete.
    return {Choice::ConfirmOverwrite, name, path, withName("Overwrite %s?", name)};
}

bool FileBrowserModel::inUse(std::string_view path) const {
    std::filesystem::path host;
    // A path that cannot be mapped to the host is never reported as in use; neither is a busy path
    // that cannot be mapped.
    if (!device_.toHost(path, host).ok()) return false;
    const std::string subject = host.lexically_normal().string();
    for (const std::string& busy : inUse_ ? inUse_() : std::vector<std::string>{}) {
        std::filesystem::path busyHost;
        if (!device_.toHost(busy, busyHost).ok()) continue;
        const std::string held = busyHost.lexically_normal().string();
        if (device_.sameFile(path, busy)) return true;
        // The subject is a folder holding a busy file. For example, subject "x/JOBS" and held
        // "x/JOBS/A.VRN" match, but "x/JOBS2/A.VRN" does not, because the next character must be
        // '/'.
        if (held.size() > subject.size() && held.compare(0, subject.size(), subject) == 0 &&
            held[subject.size()] == '/')
            return true; // a folder that holds the file
    }
    return false;
}

int FileBrowserModel::codeFor(const plat::FsStatus& status, std::string_view path) const {
    const std::error_code& code = status.code();
    // Known std::errc values become the numeric codes that errorText and meaning() use; any other
    // error returns its own value.
    if (code == std::errc::file_exists || code == std::errc::directory_not_empty) return 183;
    if (code == std::errc::filename_too_long) return 206;
    if (code == std::errc::invalid_argument) return 123;
    if (code == std::errc::not_a_directory) return 3;
    if (code == std::errc::no_space_on_device) return 112;
    if (code == std::errc::permission_denied || code == std::errc::operation_not_permitted ||
        code == std::errc::read_only_file_system || code == std::errc::is_a_directory)
        return 5;
    if (code == std::errc::no_such_file_or_directory) {
        const std::string text(path);
        const auto last = text.rfind('\\');
        // If the parent of the missing entry (the text before the last backslash) is not a folder,
        // the code is 3, a bad path; otherwise it is 2, file not found. For example,
        // "\\CF\\NOPE\\A.VRN" with no NOPE folder gives 3.
        return last != std::string::npos && last > 0 && !device_.isFolder(text.substr(0, last)) ? 3 : 2;
    }
    return code.value();
}

bool FileBrowserModel::settleJournal(std::string_view path) const {
    std::filesystem::path host;
    // A path that cannot be mapped, or a folder, counts as settled.
    if (!device_.toHost(path, host).ok() || device_.isFolder(path)) return true;
    return JobJournal::settle(host.string());
}

bool FileBrowserModel::clearStrandedJournal(std::string_view path) const {
    std::filesystem::path host;
    if (!device_.toHost(path, host).ok()) return true;
    const std::string file = host.string();
    // With no journal there is nothing to clear.
    if (!JobJournal::present(file)) return true;
    // Beside a job that is about to be replaced the journal is played back first (the job stays whole
    // should the replacement fail); beside no job at all it belongs to nothing.
    if (device_.exists(path) && !JobJournal::settle(file)) return false;
    return JobJournal::removeCompanions(file);
}

std::string FileBrowserModel::newFolder(std::string_view name) {
    if (!validLeafName(name)) return "Invalid folder name";
    const std::string path = fullPath(name);
    const plat::FsStatus status = device_.createFolder(path);
    if (!status) {
        const int code = codeFor(status, path);
        return errorText("Error creating folder: ", code, "Invalid folder name.", "Folder already exists.",
                         "Error creating folder: ");
    }
    // On success the browser enters the new folder and lists it.
    folder() += "\\" + std::string(name);
    fillList();
    return {};
}

std::string FileBrowserModel::rename(std::string_view oldName, std::string_view newName) {
    const std::string prefix = "Error renaming file: ";
    const auto text = [&](int code, const char* why = nullptr) {
        return errorText(prefix, code, "Invalid file name.", "File already exists.", prefix, why ? why : "");
    };
    // Code 161 gives "Error renaming file: Invalid file name.".
    if (!validLeafName(newName)) return text(161);
    const std::string from = fullPath(oldName);
    if (inUse(from)) return text(kSharingViolation);
    // The journal of a save that was cut short goes back into its job first: moved without it, the
    // job would keep half-written pages.
    if (!settleJournal(from)) return text(kSharingViolation, kUnfinishedSave);
    const std::string to = fullPath(newName);
    if (!clearStrandedJournal(to)) return text(kSharingViolation, kUnfinishedSave);
    const plat::FsStatus status = device_.move(from, to);
    if (!status) return text(codeFor(status, to));
    // items_ is patched in place instead of refilled, and a renamed file's image is recomputed
    // from its new extension.
    for (BrowserItem& item : items_)
        if (item.name == oldName) {
            item.name = std::string(newName);
            if (!item.isFolder) item.image = imageFor(item.name);
        }
    return {};
}

std::string FileBrowserModel::remove(std::string_view name) {
    const std::string path = fullPath(name);
    const auto text = [&](int code, const char* why = nullptr) {
        return errorText("Error deleting file: ", code, "Invalid file name.", "File already exists.",
                         "Error deleting file: ", why ? why : "");
    };
    if (!validLeafName(name)) return text(161);
    if (inUse(path)) return text(kSharingViolation);
    // A job goes with its journal: played back first, so that a refusal leaves the job whole and a
    // deletion leaves nothing to be played into the next file of that name.
    if (!settleJournal(path)) return text(kSharingViolation, kUnfinishedSave);
    // removeTree deletes a folder together with its contents.
    const plat::FsStatus status = device_.removeTree(path);
    if (!status) return text(codeFor(status, path));
    items_.erase(std::remove_if(items_.begin(), items_.end(), [&](const BrowserItem& i) { return i.name == name; }),
                 items_.end());
    return {};
}

bool FileBrowserModel::remember(std::string_view name, bool cut) {
    // The pending cut is reset first, so a failed remember never leaves a cut behind. Only an
    // existing file with a valid leaf name is kept; folders are refused.
    cutPending_ = false;
    clipboardName_ = std::string(name);
    clipboardPath_ = fullPath(name);
    if (validLeafName(name) && device_.exists(clipboardPath_) && !device_.isFolder(clipboardPath_)) {
        cutPending_ = cut;
        return true;
    }
    clipboardPath_.clear();
    return false;
}

std::string FileBrowserModel::paste(const std::function<bool(const std::string&)>& confirm) {
    // With nothing remembered, paste does nothing and reports no error.
    if (clipboardPath_.empty()) return {};
    const auto text = [](int code, const char* why = nullptr) {
        return errorText("Error copying file: ", code, "Invalid path name.", "File already exists.",
                         "Error copying file: ", why ? why : "");
    };
    const std::string source = clipboardPath_;
    // The destination is the current folder with the remembered name.
    const std::string destination = fullPath(clipboardName_);
    if (destination == source || device_.sameFile(source, destination)) return "Unable to copy file onto itself.";
    if (!device_.exists(source)) return text(2);
    // A job goes with its journal: a hot one is played back first (copied without it, the job would keep
    // half-written pages), one that is not hot is removed. A job in the middle of a change is copied
    // once that is over.
    if (!settleJournal(source)) return text(kSharingViolation, kUnfinishedSave);
    if (device_.exists(destination)) {
        // Declining the overwrite returns no error and keeps the clipboard.
        if (!confirm(withName("Overwrite %s?", clipboardName_))) return {};
        if (inUse(destination)) return text(kSharingViolation);
    }
    // A cut whose source is busy is refused before anything is copied.
    if (cutPending_ && inUse(source)) return text(kSharingViolation);
    if (!clearStrandedJournal(destination)) return text(kSharingViolation, kUnfinishedSave);
    const plat::FsStatus status = device_.copy(source, destination, false);
    if (!status) return text(codeFor(status, destination));
    fillList();
    if (cutPending_) {
        // The source goes only when the copy is complete.
        plat::DeviceEntry from, to;
        // A size mismatch after the copy reports code 5 (access denied) and keeps the source.
        if (!device_.entryInfo(source, from).ok() || !device_.entryInfo(destination, to).ok() ||
            from.size != to.size)
            return text(5);
        if (const plat::FsStatus removed = device_.removeFile(source); !removed)
            return errorText("Error deleting file: ", codeFor(removed, source), "Invalid file name.",
                             "File already exists.", "Error deleting file: ");
        // After a move the clipboard is emptied; after a plain copy it stays, so pasting again
        // copies once more.
        clipboardPath_.clear();
        cutPending_ = false;
    }
    return {};
}

} // namespace jobdb
