#pragma once
// Installs an update package (".FIX") under the "Processing Update File" progress dialog: its
// registry values (T_REGISTRY), files (T_FILES) and installation routines (T_SCRIPTS), from the
// SQLite database the package carries, extracted to "\kzo\tempfix.db".
//
// Everything is checked before anything changes: the header, every registry row, every file name
// (plain names only), offset, size and sum (each file is staged in "\kzo\.tfx" and summed first),
// and every routine's library (one this package installs). Then files move into place (a failure
// puts back what was moved), the registry values are written, and the routines run.

#include "core/model/ProgressTask.h"
#include "core/model/ThreadProxy.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace jobdb {

class FixInstaller : public ProgressTask, public StopCheck {
public:
    static constexpr const char* kTempDatabase = "\\kzo\\tempfix.db";
    static constexpr const char* kWorkFolder = "\\kzo\\.tfx";
    static constexpr std::size_t kCopyChunk = 8192;

    FixInstaller();
    ~FixInstaller() override;

    // Shows the progress dialog and installs; 1 on success.
    int run(std::string_view packagePath);
    // Installs on the calling thread without a dialog (nothing can cancel); 1 on success.
    int runSync(std::string_view packagePath);
    int needsRestart() const { return restart_ ? 1 : 0; }
    // What went wrong, for the operator; empty after a success.
    const std::string& message() const { return message_; }

    // The work, on the worker (also callable directly, without a dialog).
    int install();
    int runTask(std::uintptr_t) override { return install(); }
    ProgressDialogBase* progressDialog() override;
    bool shouldStop(std::uint32_t timeoutMs) override {
        return syncRun_ ? false : ProgressTask::shouldStop(timeoutMs);
    }

private:
    struct RegistryRow;
    struct FileRow;
    struct ScriptRow;
    struct Plan;

    bool fail(const std::string& message);
    bool openPackage();
    bool extractDatabase();
    bool readRegistry(Plan& plan);
    bool readFiles(Plan& plan);
    bool stageFiles(Plan& plan);
    bool readScripts(Plan& plan);
    bool moveFiles(Plan& plan);
    void rollBack(Plan& plan);
    bool applyRegistry(const Plan& plan);
    bool runScripts(const Plan& plan);
    void closeAll();

    std::string path_;
    bool syncRun_ = false;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> package_;
    sqlite3* db_ = nullptr;
    std::uint64_t databaseEnd_ = 0;
    std::uint64_t payloadSize_ = 0;
    bool restart_ = false;
    std::string message_;
    std::vector<std::uint8_t> buffer_;
    std::unique_ptr<ProgressDialogBase> dialog_;
};

} // namespace jobdb
