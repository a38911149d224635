/*
 * Sends the decoder file block by block through the PBX file upload, then restarts the PBX board
 * and re-reads its phone system and audio byte. It finally brings the audio byte's codec law and
 * the channels into line with the current table entry. restartBoard must run before
 * applyEntrySettings, because the entry and audio byte it uses come from the queries after the
 * restart. The cancel event is checked between steps.
 */
#include "core/boards/pbx/DecoderUpload.h"

#include "core/boards/analog/PbxResetControl.h"
#include "core/boards/pbx/DecoderFile.h"
#include "core/boards/pbx/PbxAudioMode.h"
#include "core/boards/pbx/PbxChannelSelect.h"
#include "core/boards/pbx/PbxFileUpload.h"
#include "core/boards/pbx/PhoneSystemTable.h"
#include "core/feature/BoardCommand.h"

#include "platform/base/DebugOutput.h"

DecoderUpload::DecoderUpload(const Parts& parts, const Pauses& pauses) : parts_(parts), pauses_(pauses) {}

// False when the upload was asked to stop.
bool DecoderUpload::pause(std::uint32_t ms, plat::Event* cancel) {
    // Without a cancel event it waits on an event that is never set, so the full delay always
    // passes.
    if (!cancel) {
        plat::Event never;
        never.wait(ms);
        return true;
    }
    return !cancel->wait(ms);
}

bool DecoderUpload::run(const std::string& decoderFile, plat::Event* cancel) {
    error_.clear();
    blocks_ = 0;
    DecoderFile file;
    if (!file.open(decoderFile)) {
        error_ = file.error();
        return false;
    }
    DecoderFile::Block block;
    // Block numbers are one byte and wrap from 255 to 0.
    std::uint8_t number = 0;
    std::uint64_t bytes = 0;
    for (;;) {
        if (cancel && cancel->isSet()) return false;
        const long got = file.readBlock(block);
        if (got < 0) {
            error_ = file.error();
            return false;
        }
        if (got == 0) break;
        // Resets the stored block and status without notifying before each send.
        parts_.upload.setStatus(255, 0, 0);
        if (!parts_.upload.sendBlock(number, block.size(), block.data(), BoardCommand::kNoLimit, cancel)) {
            plat::debugf("DecoderUpload::run", "block %u of %s not acknowledged", blocks_,
                         decoderFile.c_str());
            return false;
        }
        ++blocks_;
        bytes += static_cast<std::uint64_t>(got);
        if (progress_) progress_(blocks_, bytes, file.size());
        number = static_cast<std::uint8_t>(number + 1);
        // A block with fewer file bytes than 1,024 ends the loop. A 2,500-byte file goes as 1,024,
        // 1,024 and 452 bytes, while a 2,048-byte file ends on a read of 0.
        if (static_cast<std::size_t>(got) < block.size()) break;
    }
    if (!pause(pauses_.afterFile, cancel)) return false;
    restartBoard(cancel);
    if (cancel && cancel->isSet()) return false;
    applyEntrySettings(cancel);
    return true;
}

void DecoderUpload::restartBoard(plat::Event* cancel) {
    if (cancel && cancel->isSet()) return;
    // The results of the reset writes and queries are not checked; a failure only shows in the
    // later settings.
    parts_.reset.write(PbxResetControl::kHold, kResetTries, cancel);
    // A PBX board held in reset is never left so: a stop from here on still lets it run.
    if (!pause(pauses_.afterReset, cancel) || (cancel && cancel->isSet())) {
        parts_.reset.write(PbxResetControl::kRun, kReleaseTriesOnStop, nullptr);
        return;
    }
    parts_.reset.write(PbxResetControl::kRun, kResetTries, cancel);
    if (!pause(pauses_.afterReset, cancel)) return;
    parts_.table.query(kQueryTries, cancel);
    if (!pause(pauses_.afterQuery, cancel)) return;
    parts_.audio.query(kQueryTries, cancel);
    pause(pauses_.afterQuery, cancel);
}

void DecoderUpload::applyEntrySettings(plat::Event* cancel) {
    const PhoneSystemEntry* entry = parts_.table.current();
    if (!entry) return;
    const std::uint8_t audio = parts_.audio.get();
    // Only the mu-law bit changes. For example, audio 0x21 for an entry without the codec flag
    // becomes 0x01 and is written, while 0x01 with the flag becomes 0x21.
    const std::uint8_t wanted = static_cast<std::uint8_t>((audio & ~PbxAudioMode::kMuLaw) |
                                                          (entry->codecFlag() ? PbxAudioMode::kMuLaw : 0));
    if (wanted != audio) parts_.audio.write(wanted, kSettingTries, cancel);
    // The channels were not asked after the restart, so they are always written.
    parts_.channels.write(entry->channelA(), entry->channelB(), kSettingTries, cancel);
}
