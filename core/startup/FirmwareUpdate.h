#pragma once
// Replacing a board's firmware from an update file in "\kzo\" ("<BOARD>.UPD.<hex version>", S-records):
// the file is checked whole, the board brought into its boot loader, its flash erased and written
// record by record, and the board returned to its application. Every step logs through the start-up
// worker; a stop request of the worker ends the update.
//
// Versions compare as major x 256 + minor, the minor's two characters read as hexadecimal digits, so
// "AUC.UPD.0103" equals a running 1.03; of several files the highest version is taken. The update
// files are deleted only after a complete write and a successful return to the application, so a
// failed flash is tried again at the next start.

#include "core/model/ObservableValues.h"
#include "core/startup/SRecord.h"

#include <cstdint>
#include <string>
#include <vector>

class StartupThread;
class UpdateTarget;

class FirmwareUpdate {
public:
    static constexpr const char* kFolder = "\\kzo\\";
    static constexpr std::uint32_t kResetWaitMs = 1500;
    static constexpr int kBootRounds = 5;

    explicit FirmwareUpdate(StartupThread& worker) : worker_(worker) {}

    // The highest version among folder + pattern (names holding ".UPD."); true when any matched.
    static bool findUpdateFile(const std::string& folder, const std::string& pattern, std::string& fileName,
                               std::uint32_t& version);
    // Deletes every match, printing "%08X :: DeleteFile %s" (and the error on failure).
    static void deleteUpdateFiles(const std::string& folder, const std::string& pattern);
    // A running version as the files name it: major x 256 + the minor's digits read as hexadecimal.
    static std::uint32_t runningVersion(int major, int minor);
    // The update file's lines as the boards' files are read: UTF-8 text, line ends removed, at most 254
    // characters a line (a longer line continues as the next one). False when the file cannot be read.
    static bool readLines(const std::string& path, std::vector<std::string>& lines);

    // The whole file checked; the first bad line is logged and fails it. An empty file fails.
    bool verifyUpdateFile(const std::string& path);
    // Flashes target.fileName(). True only after a complete write and a return to the application;
    // then the board's update files are deleted. Any failure logs why and that the file is kept.
    bool flashBoard(UpdateTarget& target);
    // The start-up firmware check of one board: identification, update file, version, flashing.
    // firmwareUpdated is set to 1 (with notify) when a flash starts. False only when the worker was
    // stopped; a board that does not answer or a failed flash is logged and the start-up goes on.
    // answered (when given): whether the board answered its identification.
    bool checkFirmware(UpdateTarget& target, ObservableInt& firmwareUpdated, bool* answered = nullptr);

private:
    bool stopRequested();
    // Up to 5 rounds: identification; not yet where wanted: reset and wait 1500 ms.
    bool bringTo(UpdateTarget& target, bool bootLoader);
    bool writeFlash(UpdateTarget& target);
    void keptFile(UpdateTarget& target);

    StartupThread& worker_;
};
