/*
 * Keeps a sparse flash image as a map from 24-bit address to byte, behind one mutex shared by
 * every method. An erase must come first; it clears the image, the flags and the write count.
 * Writes only store in the boot loader after an erase. Leave then rebuilds the image and looks for
 * this board's identification text in it. It clears the written flag, so a later leave without new
 * writes leaves the identity untouched.
 */
#include "sim/BootLoader.h"

#include <cctype>

namespace sim {

bool BootLoader::leave(std::optional<FirmwareIdentity>& identity) {
    std::lock_guard lock(mutex_);
    // A stuck loader, or an image with a refused write, keeps the board in the boot loader, and
    // identity is not touched.
    if (stuck_ || incomplete_) return false;
    if (written_) {
        std::vector<std::uint8_t> img;
        if (!flash_.empty()) {
            // The image spans address 0 up to the highest written address, which is the map's last
            // key; gaps stay 0.
            img.assign(flash_.rbegin()->first + 1, 0);
            for (const auto& [address, byte] : flash_)
                img[address] = byte;
        }
        identity = findIdentity(boardName_, img);
        written_ = false;
    }
    return true;
}

std::uint8_t BootLoader::erase(bool inBootLoader) {
    std::lock_guard lock(mutex_);
    if (!inBootLoader) return kRefused;
    flash_.clear();
    erased_ = true;
    written_ = false;
    incomplete_ = false;
    writes_ = 0;
    ++erases_;
    return kOk;
}

std::uint8_t BootLoader::write(bool inBootLoader, std::uint32_t address, std::span<const std::uint8_t> data) {
    std::lock_guard lock(mutex_);
    if (!inBootLoader || !erased_) return kRefused;
    ++writes_;
    // writes_ counts refused writes too, so with refuseFrom_ 3 the first two writes store and the
    // third and every later one are refused until the next erase.
    if (refuseFrom_ && writes_ >= refuseFrom_) {
        incomplete_ = true;
        return kRefused;
    }
    for (std::size_t i = 0; i < data.size(); ++i)
        flash_[static_cast<std::uint32_t>(address + i) & 0xFFFFFF] = data[i];
    written_ = true;
    return kOk;
}

std::vector<std::uint8_t> BootLoader::image() const {
    std::lock_guard lock(mutex_);
    std::vector<std::uint8_t> out;
    if (flash_.empty()) return out;
    out.assign(flash_.rbegin()->first + 1, 0);
    for (const auto& [address, byte] : flash_)
        out[address] = byte;
    return out;
}

std::size_t BootLoader::erases() const {
    std::lock_guard lock(mutex_);
    return erases_;
}

std::size_t BootLoader::writes() const {
    std::lock_guard lock(mutex_);
    return writes_;
}

void BootLoader::setStuck(bool stuck) {
    std::lock_guard lock(mutex_);
    stuck_ = stuck;
}

void BootLoader::refuseWritesFrom(std::size_t n) {
    std::lock_guard lock(mutex_);
    refuseFrom_ = n;
}

std::optional<FirmwareIdentity> BootLoader::findIdentity(const std::string& boardName,
                                                         const std::vector<std::uint8_t>& image) {
    const auto digit = [](std::uint8_t c) { return std::isdigit(c) != 0; };
    // A candidate needs 32 bytes. Only the name, the separators, the version digits and the 'A'
    // are checked; the other fields are taken as they stand.
    for (std::size_t at = 0; at + 32 <= image.size(); ++at) {
        const std::uint8_t* t = image.data() + at;
        if (std::string(t, t + 3) != boardName.substr(0, 3) || t[3] != ' ' || t[13] != '.' || t[28] != 'A')
            continue;
        if (!digit(t[12]) || !digit(t[14]) || !digit(t[15])) continue;
        FirmwareIdentity id;
        id.name = std::string(t, t + 3);
        id.field2 = std::string(t + 4, t + 7);
        id.field3 = std::string(t + 8, t + 11);
        id.major = t[12] - '0';
        // Two minor digits are read: "1.07" gives major 1, minor 7.
        id.minor = (t[14] - '0') * 10 + (t[15] - '0');
        id.stamp = std::string(t + 17, t + 27);
        id.program = 'A';
        id.field5 = std::string(t + 29, t + 31);
        return id;
    }
    return std::nullopt;
}

} // namespace sim
