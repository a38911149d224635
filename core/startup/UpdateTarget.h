#pragma once
// One board as the firmware updater drives it: its identification, its version texts, its reset into
// the boot loader or the application, and the erase and write of its flash. Every request goes with 10
// tries and the start-up worker's stop event as its cancel object.

#include "platform/base/Event.h"

#include <cstddef>
#include <cstdint>
#include <string>

class UpdateTarget {
public:
    static constexpr std::uint32_t kTries = 10;

    UpdateTarget(std::string boardName, std::string pattern)
        : boardName_(std::move(boardName)), pattern_(std::move(pattern)) {}
    UpdateTarget(const UpdateTarget&) = delete;
    UpdateTarget& operator=(const UpdateTarget&) = delete;
    virtual ~UpdateTarget() = default;

    virtual int queryId(std::string& text) = 0;
    virtual int versionText(std::string& text) = 0;
    virtual int versionTextAlt(std::string& text) = 0;
    // Sent once without waiting: the application (toApplication) or the boot loader.
    virtual int reset(bool toApplication) = 0;
    virtual int erase() = 0;
    // buffer: the 24-bit address big-endian, then the data.
    virtual int write(const std::uint8_t* buffer, std::size_t length) = 0;

    const std::string& boardName() const { return boardName_; } // "SMC", "AUC", "PBX"
    const std::string& pattern() const { return pattern_; }     // "SMC.UPD.*" ...
    const std::string& fileName() const { return fileName_; }   // the update file to flash
    void setFileName(std::string name) { fileName_ = std::move(name); }
    plat::Event* cancel() const { return cancel_; }
    void setCancel(plat::Event* cancel) { cancel_ = cancel; }

    // An identification whose character 28 is 'B' comes from the boot loader.
    static bool showsBootLoader(const std::string& id) { return id.size() > 28 && id[28] == 'B'; }

private:
    std::string boardName_;
    std::string pattern_;
    std::string fileName_;
    plat::Event* cancel_ = nullptr;
};
