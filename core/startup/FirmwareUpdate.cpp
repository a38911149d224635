/*
 * Checks each board's firmware at start-up against update files in kFolder and flashes newer ones.
 * checkFirmware queries the running version and finds the highest-versioned file matching the
 * board's pattern. A newer file goes to flashBoard, which verifies the S-record file, brings the
 * board into its boot loader, erases once and writes every data record, then brings it back to the
 * application. The files are deleted only after both steps succeed. Progress goes to the worker's
 * log, and a set stop event ends the loops early.
 */
#include "core/startup/FirmwareUpdate.h"

#include "core/model/ObservableValues.h"
#include "core/startup/StartupThread.h"
#include "core/startup/UpdateTarget.h"
#include "core/util/TextParsing.h"

#include "platform/base/DebugOutput.h"
#include "platform/base/DeviceFileSystem.h"

#include <cctype>

namespace {

// The version after ".UPD." (any case): its leading hexadecimal digits; none reads as 0.
bool versionOf(const std::string& name, std::uint32_t& version) {
    // The copy is uppercased, so ".upd." and hex letters a-f match too: "SMC.upd.1a2" gives 0x1A2
    // = 418.
    std::string upper = name;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::size_t at = upper.find(".UPD.");
    if (at == std::string::npos) return false;
    version = 0;
    // Stops at the first character that is not a hex digit; "X.UPD.txt" has none and reads as
    // version 0.
    for (std::size_t i = at + 5; i < upper.size() && std::isxdigit(static_cast<unsigned char>(upper[i])); ++i)
        version = version * 16 + static_cast<std::uint32_t>(std::isdigit(static_cast<unsigned char>(upper[i]))
                                                                ? upper[i] - '0'
                                                                : upper[i] - 'A' + 10);
    return true;
}

} // namespace

bool FirmwareUpdate::findUpdateFile(const std::string& folder, const std::string& pattern,
                                    std::string& fileName, std::uint32_t& version) {
    const auto fs = plat::DeviceFileSystem::current();
    std::vector<plat::DeviceEntry> entries;
    // No file system and a failed listing both read as no update file.
    if (!fs || !fs->list(folder, pattern, entries)) return false;
    bool found = false;
    for (const plat::DeviceEntry& e : entries) {
        std::uint32_t v = 0;
        if (e.isFolder || !versionOf(e.name, v)) continue;
        // Only strictly lower versions are skipped, so on a tie the later listed entry wins.
        if (found && v < version) continue;
        found = true;
        version = v;
        fileName = folder + e.name;
    }
    return found;
}

void FirmwareUpdate::deleteUpdateFiles(const std::string& folder, const std::string& pattern) {
    const auto fs = plat::DeviceFileSystem::current();
    std::vector<plat::DeviceEntry> entries;
    if (!fs || !fs->list(folder, pattern, entries)) return;
    // Every listed entry is tried; a failed removal is logged and the rest are still removed.
    for (const plat::DeviceEntry& e : entries) {
        const std::string path = folder + e.name;
        plat::debugf("", "DeleteFile %s\r\n", path.c_str());
        const plat::FsStatus status = fs->removeFile(path);
        if (!status)
            plat::debugRaw("DeleteFile error: %08X\r\n", static_cast<unsigned>(status.code().value()));
    }
}

std::uint32_t FirmwareUpdate::runningVersion(int major, int minor) {
    const auto m = static_cast<std::uint32_t>(minor);
    // The minor's last two decimal digits become hex nibbles to match file versions: major 2,
    // minor 15 gives 2*256 + 1*16 + 5 = 0x215 = 533.
    return static_cast<std::uint32_t>(major) * 256 + (m / 10 % 10) * 16 + m % 10;
}

bool FirmwareUpdate::readLines(const std::string& path, std::vector<std::string>& lines) {
    const auto fs = plat::DeviceFileSystem::current();
    std::vector<std::uint8_t> bytes;
    if (!fs || !fs->readFile(path, bytes)) return false;
    std::size_t i = 0;
    // Skips a UTF-8 byte-order mark at the start.
    if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) i = 3;
    lines.clear();
    std::string line;
    bool open = false;
    for (; i < bytes.size(); ++i) {
        const char c = static_cast<char>(bytes[i]);
        if (c == '\n') {
            // LF and CRLF endings both yield the line without its CR.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
            line.clear();
            open = false;
            continue;
        }
        line += c;
        open = true;
        // A line reaching SRecord::kMaxLine characters is cut there and its rest starts a new
        // line, so no line exceeds that length.
        if (line.size() == SRecord::kMaxLine) {
            lines.push_back(line);
            line.clear();
            open = false;
        }
    }
    // A last line without a newline is kept; a file ending in a newline adds no empty line.
    if (open) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return true;
}

bool FirmwareUpdate::stopRequested() {
    return worker_.stopEvent().isSet();
}

bool FirmwareUpdate::verifyUpdateFile(const std::string& path) {
    std::vector<std::string> lines;
    if (!readLines(path, lines)) {
        worker_.appendLogf("Error opening update file %s\r\n", path.c_str());
        return false;
    }
    // Checked once after reading, before any record is parsed.
    if (stopRequested()) return false;
    worker_.appendLogf("Verifying update file %s\r\n", path.c_str());
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const SRecord r = SRecord::parse(lines[n], n == 0);
        // One malformed record fails the whole file before the board is touched.
        if (!r.ok()) {
            worker_.appendLog(r.message(SRecord::Wording::Check));
            return false;
        }
        plat::debugRaw("Have address %08X, len %02X (%d)\r\n", r.address, r.count, static_cast<int>(r.count));
    }
    plat::debugRaw("Error reading line : assuming end of file\r\n");
    if (lines.empty()) worker_.appendLogf("Update file %s is empty\r\n", path.c_str());
    // A file with no lines fails verification.
    return !lines.empty();
}

bool FirmwareUpdate::bringTo(UpdateTarget& target, bool bootLoader) {
    // Each round queries the mode and, if wrong, resets the board and waits kResetWaitMs; after
    // kBootRounds rounds without reaching the mode it gives up.
    for (int round = 0; round < kBootRounds; ++round) {
        if (!bootLoader) plat::debugf("", "Querying firmware id\r\n");
        std::string id;
        if (!target.queryId(id)) {
            worker_.appendLogf("  %s does not answer its identification\r\n", target.boardName().c_str());
            return false;
        }
        // The mode is judged from the identification text alone.
        if (UpdateTarget::showsBootLoader(id) == bootLoader) return true;
        worker_.appendLogf("Resetting %s\r\n", target.boardName().c_str());
        // A failed reset aborts only on the way into the boot loader; on the way back the rounds
        // go on and query again.
        if (!target.reset(!bootLoader) && bootLoader) return false;
        // Waits the reset time but returns at once when a stop is asked, which ends the attempt.
        if (worker_.shouldStop(kResetWaitMs)) return false;
    }
    worker_.appendLogf(bootLoader ? "  %s did not enter its boot loader\r\n"
                                  : "  %s did not leave its boot loader\r\n",
                       target.boardName().c_str());
    return false;
}

bool FirmwareUpdate::writeFlash(UpdateTarget& target) {
    std::vector<std::string> lines;
    if (!readLines(target.fileName(), lines)) {
        worker_.appendLogf("Error opening update file %s\r\n", target.fileName().c_str());
        return false;
    }
    const char* board = target.boardName().c_str();
    bool erased = false;
    std::size_t written = 0;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        if (stopRequested()) return false;
        const SRecord r = SRecord::parse(lines[n], n == 0);
        // Bad lines are only logged to debug output and skipped here; verifyUpdateFile has already
        // rejected files containing them.
        if (!r.ok()) {
            plat::debugRaw("%s", r.message(SRecord::Wording::Flash).c_str());
            continue;
        }
        // Header records are not written.
        if (r.type == '0') {
            plat::debugRaw("Have S, but no 1 or 2\r\n");
            continue;
        }
        // Erases at the first data record, so a file without one never erases the flash and the
        // result is false.
        if (!erased) {
            worker_.appendLogf("Erasing %s flash ...", board);
            if (!target.erase()) {
                worker_.appendLog("Failed\r\n");
                return false;
            }
            erased = true;
            worker_.appendLogf("Writing to %s flash\r\n", board);
        }
        const std::vector<std::uint8_t> buffer = r.writeBuffer();
        if (!target.write(buffer.data(), buffer.size())) {
            worker_.appendLogf("Error writing to %s flash\r\n", board);
            return false;
        }
        ++written;
    }
    if (!erased) worker_.appendLogf("  No record of %s to write\r\n", target.fileName().c_str());
    // True only when the flash was erased and every data record after it was written.
    return erased;
}

void FirmwareUpdate::keptFile(UpdateTarget& target) {
    worker_.appendLogf("  %s firmware update failed; %s kept for the next start\r\n",
                       target.boardName().c_str(), target.fileName().c_str());
}

bool FirmwareUpdate::flashBoard(UpdateTarget& target) {
    const char* board = target.boardName().c_str();
    if (!verifyUpdateFile(target.fileName())) {
        keptFile(target);
        return false;
    }
    worker_.appendLogf("Checking %s boot status\r\n", board);
    // Nothing is written unless the board confirms its boot loader.
    if (!bringTo(target, true)) {
        keptFile(target);
        return false;
    }
    worker_.appendLogf("Updating %s flash\r\n", board);
    const bool written = writeFlash(target);
    worker_.appendLogf("Checking %s boot status ...", board);
    // Back to the application also after a failed write, where the boot loader allows it.
    const bool running = bringTo(target, false);
    if (running) worker_.appendLog("OK\r\n");
    // Any failure keeps the file for the next start, even when the board is back in its
    // application.
    if (!written || !running) {
        keptFile(target);
        return false;
    }
    // Deletes every file of the pattern, not just the one flashed.
    deleteUpdateFiles(kFolder, target.pattern());
    return true;
}

bool FirmwareUpdate::checkFirmware(UpdateTarget& target, ObservableInt& firmwareUpdated, bool* answered) {
    const char* board = target.boardName().c_str();
    worker_.appendLogf("Checking %s firmware version ... ", board);
    std::string id;
    const bool heard = target.queryId(id) != 0;
    if (answered) *answered = heard;
    if (!heard) {
        worker_.appendLog("Failed\r\n");
        // A silent board does not stop the start-up: the result is false only when a stop was
        // asked.
        return !stopRequested();
    }
    std::string name;
    int major = 0, minor = 0;
    std::uint32_t stamp = 0;
    const bool parsed =
        core::parseVersionString(id, &name, nullptr, nullptr, nullptr, nullptr, &major, &minor, &stamp);
    // The formatted version is logged when the text parses, otherwise the raw identification text.
    worker_.appendLog(parsed ? core::formatVersionString(name, major, minor, stamp) + "\r\n" : id + "\r\n");

    std::string file;
    std::uint32_t version = 0;
    // No update file means nothing to do.
    if (!findUpdateFile(kFolder, target.pattern(), file, version)) return true;
    worker_.appendLogf("  Found update file %s\r\n", file.c_str());
    const std::uint32_t running = runningVersion(major, minor);
    // Compared only when the version parsed; an unparsed identification always goes on to update.
    // For example, running 0x215 with file version 0x214 is older, and the file is deleted.
    if (parsed && version <= running) {
        worker_.appendLogf(version == running ? "  %s firmware is current.\r\n"
                                              : "  %s update file is older than current firmware.\r\n",
                           board);
        // Current or older files are removed so later starts do not find them again.
        deleteUpdateFiles(kFolder, target.pattern());
        return true;
    }
    worker_.appendLogf("  Updating %s firmware.\r\n", board);
    target.setFileName(file);
    // Set before flashing, whatever flashBoard then returns.
    firmwareUpdated.set(1, 1);
    // The result is not passed on: a failure is already logged with the file kept, and the return
    // only says whether start-up goes on.
    flashBoard(target);
    return !stopRequested();
}
