/*
 * Encodes frames and decodes a byte stream back into them, keeping unread bytes in buffer_ from
 * start_ on. feed appends the new bytes and scans from start_. A frame there needs a known
 * address, a length no greater than maxData_ and a matching sum. On any miss it drops one byte and
 * tries the next position, so a frame after garbage is still found. A frame whose tail has not
 * arrived holds the scan until kStaleMs pass without new bytes.
 */
#include "sim/FrameCodec.h"

#include <algorithm>
#include <utility>

namespace sim {

std::uint8_t FrameCodec::sum(std::span<const std::uint8_t> bytes) {
    // Summing in an unsigned and masking gives the total modulo 256: bytes 0xFF and 0x02 sum to
    // 0x01.
    unsigned total = 0;
    for (std::uint8_t b : bytes)
        total += b;
    return static_cast<std::uint8_t>(total & 0xFFu);
}

std::vector<std::uint8_t> FrameCodec::encode(std::string_view address, std::uint8_t command,
                                             std::span<const std::uint8_t> data) {
    std::vector<std::uint8_t> out;
    // The frame holds the address, the command, two length bytes, the data and one sum byte
    // covering everything before it.
    out.reserve(address.size() + 4 + data.size());
    for (char c : address)
        out.push_back(static_cast<std::uint8_t>(c));
    out.push_back(command);
    // The length goes big-endian: 300 data bytes give 0x01, 0x2C.
    out.push_back(static_cast<std::uint8_t>((data.size() >> 8) & 0xFFu));
    out.push_back(static_cast<std::uint8_t>(data.size() & 0xFFu));
    out.insert(out.end(), data.begin(), data.end());
    out.push_back(sum(out));
    return out;
}

FrameCodec::FrameCodec(std::vector<std::string> addresses, std::size_t maxData)
    : addresses_(std::move(addresses)), addressLength_(addresses_.empty() ? 0 : addresses_.front().size()),
      maxData_(maxData) {}

// True when a known address starts at pos. With fewer bytes than an address, partial tells whether
// what there is could still become one.
bool FrameCodec::addressAt(std::size_t pos, std::size_t available, bool& partial) const {
    partial = false;
    for (const std::string& a : addresses_) {
        // Only the bytes present are compared. A match on fewer bytes than the address sets
        // partial and keeps looking for a full match among the other addresses.
        const std::size_t n = std::min(available, a.size());
        bool same = true;
        for (std::size_t i = 0; i < n && same; ++i)
            same = buffer_[pos + i] == static_cast<std::uint8_t>(a[i]);
        if (!same) continue;
        if (n == a.size()) return true;
        partial = true;
    }
    return false;
}

void FrameCodec::drop(std::size_t n) {
    start_ += n;
    droppedBytes_ += n;
}

std::vector<Frame> FrameCodec::feed(std::span<const std::uint8_t> bytes, std::uint32_t nowMs) {
    std::vector<Frame> frames;
    if (!bytes.empty()) {
        if (start_ > 0) {
            buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(start_));
            start_ = 0;
        }
        buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
    }
    const std::size_t header = addressLength_ + 3;
    // Only new bytes count as progress; a call with no bytes just checks whether the wait has gone
    // stale.
    if (!bytes.empty()) lastProgress_ = nowMs;
    // Once an incomplete frame is given up, every older incomplete candidate behind it goes too.
    bool givingUp = false;
    auto incomplete = [&] {
        // Unsigned subtraction keeps the elapsed time right across a wrap of the millisecond
        // clock.
        if (givingUp || nowMs - lastProgress_ > kStaleMs) {
            givingUp = true;
            drop(1);
            return false;
        }
        return true; // wait for more bytes
    };
    while (start_ < buffer_.size()) {
        const std::size_t available = buffer_.size() - start_;
        bool partial = false;
        if (!addressAt(start_, available, partial)) {
            if (partial && incomplete()) break;
            if (!partial) drop(1);
            continue;
        }
        if (available < header) {
            if (incomplete()) break;
            continue;
        }
        const std::size_t length =
            (std::size_t{buffer_[start_ + addressLength_ + 1]} << 8) | buffer_[start_ + addressLength_ + 2];
        // An impossible length means no frame starts here, so the byte is skipped without waiting
        // for a tail.
        if (length > maxData_) {
            drop(1);
            continue;
        }
        const std::size_t total = header + length + 1;
        if (available < total) {
            if (incomplete()) break;
            continue;
        }
        const std::span<const std::uint8_t> frame(buffer_.data() + start_, total);
        // A bad sum drops only the first byte, since a real frame may begin inside the rejected
        // span.
        if (sum(frame.first(total - 1)) != frame[total - 1]) {
            ++badSums_;
            drop(1);
            continue;
        }
        Frame f;
        f.address.assign(reinterpret_cast<const char*>(frame.data()), addressLength_);
        f.command = frame[addressLength_];
        f.data.assign(frame.begin() + static_cast<std::ptrdiff_t>(header), frame.end() - 1);
        frames.push_back(std::move(f));
        start_ += total;
    }
    if (start_ == buffer_.size()) {
        buffer_.clear();
        start_ = 0;
    }
    return frames;
}

} // namespace sim
