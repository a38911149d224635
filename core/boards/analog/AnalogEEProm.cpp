/*
 * Reads and writes byte ranges of the analog board's device EEPROMs and holds what comes back.
 * read and write clear the last-reply record, send the request, and wait until parse has stored a
 * matching reply. parse copies each reply's bytes into the shared window at the reply's own offset
 * and records its id, offset and length. The per-device serial, hardware id, letter and header
 * tables are separate and are only filled and read through the save and recall methods. One mutex
 * guards all of this state.
 */
#include "core/boards/analog/AnalogEEProm.h"

#include "core/codecs/BigEndian.h"
#include "core/comm/FramedComm.h"

#include "platform/base/DebugOutput.h"

#include <algorithm>
#include <cstring>

AnalogEEProm::AnalogEEProm(FramedComm& link, int board) : BoardFeature(link, board) {
    listen({kWriteCommand, kReadCommand});
}

AnalogEEProm::~AnalogEEProm() {
    stopListening();
}

bool AnalogEEProm::valid(std::uint8_t id, std::uint16_t offset, std::uint16_t length) {
    // offset + length is computed as int, so it cannot wrap. Offset 1000 with length 24 ends
    // exactly at 1,024 and passes, while length 25 is refused.
    return length != 0 && offset + length <= kWindowSize && id < kDevices;
}

void AnalogEEProm::forgetLastReply() {
    std::lock_guard lock(mutex_);
    last_ = Range{};
}

AnalogEEProm::Range AnalogEEProm::lastReply() const {
    std::lock_guard lock(mutex_);
    return last_;
}

int AnalogEEProm::read(std::uint8_t id, std::uint16_t offset, std::uint16_t length, std::uint32_t tries,
                       plat::Event* cancel) {
    if (!valid(id, offset, length)) return 0;
    // Clearing first resets the id to kNoReply and the range to zero, so a reply from an earlier
    // request cannot satisfy this one's predicate.
    forgetLastReply();
    // The request is 5 bytes: the device id, then offset and length as big-endian 16-bit values.
    std::vector<std::uint8_t> data{id};
    bigEndian::putU16(data, offset);
    bigEndian::putU16(data, length);
    BoardRequest request = makeRequest(kReadCommand, std::move(data), [this, id, offset, length] {
        const Range r = lastReply();
        return (r.offset == offset && r.length == length) || r.id == id;
    });
    return request.run(*this, tries, cancel, kTimeoutMs);
}

int AnalogEEProm::write(std::uint8_t id, std::uint16_t offset, std::uint16_t length,
                        const std::uint8_t* bytes, std::uint32_t tries, plat::Event* cancel) {
    if (!bytes || !valid(id, offset, length)) return 0;
    forgetLastReply();
    // A write sends no length field; the board's reply length gives it back, and the predicate
    // then checks it.
    std::vector<std::uint8_t> data{id};
    bigEndian::putU16(data, offset);
    data.insert(data.end(), bytes, bytes + length);
    BoardRequest request = makeRequest(kWriteCommand, std::move(data), [this, offset, length] {
        const Range r = lastReply();
        return r.offset == offset && r.length == length;
    });
    return request.run(*this, tries, cancel, kTimeoutMs);
}

int AnalogEEProm::parse(std::uint8_t code, std::uint16_t length, const std::uint8_t* data) {
    if ((code != kWriteCommand && code != kReadCommand) || length < 4 || !data) return 0;
    const std::uint8_t id = data[0];
    const std::uint16_t offset = bigEndian::u16(data + 1);
    // Replies are laid out as id, a big-endian offset, then the data. length < 4 is refused above,
    // so n is at least 1. Example: a 19-byte reply at offset 252 carries 16 bytes.
    const std::uint16_t n = static_cast<std::uint16_t>(length - 3);
    if (!valid(id, offset, n)) return 0;
    {
        std::lock_guard lock(mutex_);
        // The bytes land at their own offset, so replies to different ranges build up one image in
        // the window without overwriting each other.
        std::memcpy(window_.data() + offset, data + 3, n);
        last_ = Range{id, offset, n};
    }
    notify(0);
    signalWaiters(0);
    return 1;
}

void AnalogEEProm::getLastReply(std::uint8_t& id, std::uint16_t& offset, std::uint16_t& length) const {
    const Range r = lastReply();
    id = r.id;
    offset = r.offset;
    length = r.length;
}

bool AnalogEEProm::copyWindow(std::uint8_t& outId, std::uint16_t offset, std::uint16_t length,
                              std::uint8_t* dest) const {
    if (length == 0 || offset + length > kWindowSize || !dest) return false;
    std::lock_guard lock(mutex_);
    std::memcpy(dest, window_.data() + offset, length);
    // The id is the last reply's, which need not be the device whose bytes lie in the copied
    // range.
    outId = last_.id;
    return true;
}

std::uint32_t AnalogEEProm::recallSNUM(std::uint8_t id) const {
    if (id >= kDevices) return kNoSerial;
    std::lock_guard lock(mutex_);
    // An id above 70 gives kNoSerial, but a device whose serial was never saved gives 0, the
    // table's initial value.
    return serials_[id];
}

void AnalogEEProm::saveSNUM(std::uint8_t id, std::uint32_t value) {
    if (id >= kDevices) return;
    {
        std::lock_guard lock(mutex_);
        serials_[id] = value;
    }
    plat::debugRaw("XXXXXXXXXXXXXXXXXXXXXXXX ID: %d, SNUM: %d\r\n", id, static_cast<int>(value));
}

void AnalogEEProm::recallHWID(std::uint8_t id, std::uint8_t out[4], char& letter) const {
    if (id >= kDevices) {
        std::fill(out, out + 4, std::uint8_t{0xFF});
        letter = 0;
        return;
    }
    std::lock_guard lock(mutex_);
    std::copy(hwids_[id].begin(), hwids_[id].end(), out);
    letter = letters_[id];
}

char AnalogEEProm::versionLetter(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3) {
    // Example: bytes 'H','2','x','y' give '2', and 'x','H','3','y' give '3'. An 'H' only in b3
    // gives 0.
    if (b0 == 'H') return static_cast<char>(b1);
    if (b1 == 'H') return static_cast<char>(b2);
    if (b2 == 'H') return static_cast<char>(b3);
    return 0;
}

void AnalogEEProm::saveHWID(std::uint8_t id, std::uint8_t b0, std::uint8_t b1, std::uint8_t b2,
                            std::uint8_t b3) {
    if (id >= kDevices) return;
    const char letter = versionLetter(b0, b1, b2, b3);
    {
        std::lock_guard lock(mutex_);
        hwids_[id] = {b0, b1, b2, b3};
        letters_[id] = letter;
    }
    // Non-printable bytes show as '?' in the text form; the hex form shows the real values.
    const auto shown = [](std::uint8_t c) { return c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?'; };
    plat::debugRaw("AnalogEEProm::saveHWID ID: %d, HWID: <%c%c%c%c> 0x%02X:%02X:%02X:%02X => %c\r\n", id,
                   shown(b0), shown(b1), shown(b2), shown(b3), b0, b1, b2, b3, letter);
}

void AnalogEEProm::clearHEADER(std::uint8_t id) {
    if (id >= kDevices) return;
    {
        std::lock_guard lock(mutex_);
        headers_[id].fill(0);
    }
    plat::debugRaw("XXXXXXXXXXXXXXXXXXXXXXXX ID: %d, clearHEADER\r\n", id);
}

void AnalogEEProm::saveHEADER(std::uint8_t id, std::size_t length, const std::uint8_t* data) {
    if (id >= kDevices) return;
    {
        std::lock_guard lock(mutex_);
        // Bytes past length, or every byte when data is null, become blanks. Exactly kHeaderSize
        // bytes are always written.
        for (std::size_t i = 0; i < kHeaderSize; ++i)
            headers_[id][i] = data && i < length ? data[i] : ' ';
    }
    plat::debugRaw("XXXXXXXXXXXXXXXXXXXXXXXX ID: %d, saveHEADER\r\n", id);
}

void AnalogEEProm::recallHEADER(std::uint8_t id, std::uint8_t* dest) const {
    if (id >= kDevices || !dest) return;
    {
        std::lock_guard lock(mutex_);
        // dest must hold 255 bytes; no length is checked.
        std::copy(headers_[id].begin(), headers_[id].end(), dest);
    }
    plat::debugRaw("XXXXXXXXXXXXXXXXXXXXXXXX ID: %d, recallHEADER\r\n", id);
}
