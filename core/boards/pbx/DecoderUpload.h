#pragma once
// Installs a phone system's decoder on the PBX board: the file in 1,024-byte blocks, then a restart of
// the PBX board through the analog board's reset output, the new system's report, and the audio byte's
// codec law and the decode channels brought to the system's own. Runs on the decoder loader's worker.

#include "platform/base/Event.h"

#include <cstdint>
#include <functional>
#include <string>

class PbxAudioMode;
class PbxChannelSelect;
class PbxFileUpload;
class PbxResetControl;
class PhoneSystemTable;

class DecoderUpload {
public:
    struct Parts {
        PbxFileUpload& upload;
        PbxResetControl& reset;
        PhoneSystemTable& table;
        PbxAudioMode& audio;
        PbxChannelSelect& channels;
    };
    // Pauses of the install, in milliseconds (tests shorten them).
    struct Pauses {
        std::uint32_t afterFile = 750;
        std::uint32_t afterReset = 1000; // after holding the board, and after releasing it
        std::uint32_t afterQuery = 300;  // after the phone-system and the audio query
    };
    static constexpr std::uint32_t kResetTries = 10;
    // A board held and then stopped is still let run, with fewer tries: the stop is waited for.
    static constexpr std::uint32_t kReleaseTriesOnStop = 2;
    static constexpr std::uint32_t kQueryTries = 5;
    static constexpr std::uint32_t kSettingTries = 5;

    // Blocks sent so far and the file's bytes in them.
    using Progress = std::function<void(unsigned blocks, std::uint64_t bytes, std::uint64_t total)>;

    // The parts are the device's PBX features (and the analog board's reset output), given by its owner.
    DecoderUpload(const Parts& parts, const Pauses& pauses);

    void setProgress(Progress progress) { progress_ = std::move(progress); }

    // True when the file went over and the board was restarted. On failure error() holds the text for
    // the loader's window ("Error opening %s: %08X", "Error reading file: %08X\r\n"), or is empty when
    // a block was not acknowledged or the upload was stopped.
    bool run(const std::string& decoderFile, plat::Event* cancel);
    const std::string& error() const { return error_; }
    unsigned blocksSent() const { return blocks_; }

private:
    bool pause(std::uint32_t ms, plat::Event* cancel);
    void restartBoard(plat::Event* cancel);
    void applyEntrySettings(plat::Event* cancel);

    Parts parts_;
    Pauses pauses_;
    Progress progress_;
    std::string error_;
    unsigned blocks_ = 0;
};
