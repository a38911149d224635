/*
 * Holds the balanced-pair entries and the test-type table behind one recursive mutex, and stores
 * each as a small checksummed file. Entries stay packed at the front: add appends at the first
 * free slot and remove shifts later slots down. The load functions turn a file into memory through
 * the apply functions and then mark it read; the save functions write the image built from memory.
 * The mutex is recursive because add calls containsWire while holding it.
 */
#include "core/wires/BalancedPairs.h"

#include "platform/base/DebugOutput.h"
#include "platform/base/DeviceFileSystem.h"

#include <algorithm>
#include <numeric>

namespace {

// Sums every byte modulo 256. A file image is accepted only when this is 0, which its own checksum
// byte makes it.
unsigned byteSum(const std::vector<std::uint8_t>& bytes) {
    return std::accumulate(bytes.begin(), bytes.end(), 0u) & 0xFFu;
}

plat::FsStatus readDevice(const char* path, std::vector<std::uint8_t>& bytes) {
    auto fs = plat::DeviceFileSystem::current();
    if (!fs) return plat::FsStatus::fail(std::errc::no_such_device, "no device file system");
    return fs->readFile(path, bytes);
}

plat::FsStatus writeDevice(const char* path, const std::uint8_t* data, std::size_t size) {
    auto fs = plat::DeviceFileSystem::current();
    if (!fs) return plat::FsStatus::fail(std::errc::no_such_device, "no device file system");
    return fs->writeFile(path, data, size);
}

} // namespace

BalancedPairs::BalancedPairs() {
    installDefaultTypes();
}

// Gives the byte that brings the total to 0 modulo 256. Example: bytes summing to 0x137 give 256 -
// 0x37 = 0xC9, and 0x37 + 0xC9 = 0x100. A sum already at 0 gives 0.
std::uint8_t BalancedPairs::checksumFor(const std::uint8_t* data, std::size_t size) {
    unsigned sum = 0;
    for (std::size_t i = 0; i < size; ++i)
        sum += data[i];
    return static_cast<std::uint8_t>((256 - (sum & 0xFF)) & 0xFF);
}

int BalancedPairs::countLocked() const {
    int n = 0;
    // The caller holds mutex_. The count stops at the first slot without kUsed, relying on used
    // entries leading.
    while (n < kEntries && (entries_[n].flags & kUsed))
        ++n;
    return n;
}

int BalancedPairs::count() const {
    std::lock_guard lock(mutex_);
    return countLocked();
}

void BalancedPairs::getAll(int* count, std::uint8_t wireA[], std::uint8_t wireB[],
                           std::uint8_t option[]) const {
    std::lock_guard lock(mutex_);
    const int n = countLocked();
    if (count) *count = n;
    for (int k = 0; k < n; ++k) {
        if (wireA) wireA[k] = entries_[k].wireA;
        if (wireB) wireB[k] = entries_[k].wireB;
        // The option is the low five bits, which include kOptionValid itself, or 0 when that bit
        // is clear. Each array needs room for kEntries values, and any of them may be null.
        if (option) option[k] = (entries_[k].flags & kOptionValid) ? (entries_[k].flags & 0x1F) : 0;
    }
}

int BalancedPairs::containsWire(int wire) const {
    std::lock_guard lock(mutex_);
    const int n = countLocked();
    for (int k = 0; k < n; ++k)
        if (entries_[k].wireA == wire || entries_[k].wireB == wire) return 1;
    return 0;
}

int BalancedPairs::add(int wireA, int wireB, std::uint8_t flags, int notifyObservers) {
    if (wireA < 1 || wireA > 8 || wireB < 1 || wireB > 8 || wireA == wireB) return 0;
    {
        std::lock_guard lock(mutex_);
        const int n = countLocked();
        if (n >= kEntries || containsWire(wireA) || containsWire(wireB)) return 0;
        Entry& e = entries_[n];
        // The smaller wire is stored first so that remove can match either order. Example: add(5,
        // 2, 0x03, 0) stores 2 and 5 with flags 0x80, because without kOptionValid the low nibble
        // is dropped before kUsed is set.
        e.wireA = static_cast<std::uint8_t>(std::min(wireA, wireB));
        e.wireB = static_cast<std::uint8_t>(std::max(wireA, wireB));
        e.flags = static_cast<std::uint8_t>(((flags & kOptionValid) ? flags : (flags & 0xF0)) | kUsed);
    }
    if (notifyObservers) notify(0);
    return 1;
}

int BalancedPairs::remove(int wireA, int wireB, int notifyObservers) {
    const int lo = std::min(wireA, wireB), hi = std::max(wireA, wireB);
    {
        std::lock_guard lock(mutex_);
        const int n = countLocked();
        int found = -1;
        // The last matching slot is taken; add never stores one wire twice.
        for (int k = 0; k < n; ++k)
            if (entries_[k].wireA == lo && entries_[k].wireB == hi) found = k;
        if (found < 0) return 0;
        // Later slots move down one place and the last slot is cleared, which keeps used entries
        // at the front.
        for (int k = found; k + 1 < kEntries; ++k)
            entries_[k] = entries_[k + 1];
        entries_[kEntries - 1] = Entry{};
    }
    if (notifyObservers) notify(0);
    return 1;
}

std::array<std::uint8_t, BalancedPairs::kImageSize> BalancedPairs::pairsImage() const {
    std::lock_guard lock(mutex_);
    // Layout: byte 0 is the count, then wireA, wireB and flags for each of the four slots at 1 +
    // 3k, and byte 13 is the checksum. The wires of unused slots are written as 0.
    std::array<std::uint8_t, kImageSize> image{};
    const int n = countLocked();
    image[0] = static_cast<std::uint8_t>(n);
    for (int k = 0; k < kEntries; ++k) {
        image[1 + 3 * k] = k < n ? entries_[k].wireA : 0;
        image[2 + 3 * k] = k < n ? entries_[k].wireB : 0;
        image[3 + 3 * k] = entries_[k].flags;
    }
    image[13] = checksumFor(image.data(), 13);
    return image;
}

bool BalancedPairs::applyPairsImage(const std::vector<std::uint8_t>& image) {
    if (image.size() != kImageSize || byteSum(image) != 0) return false;
    const int n = image[0];
    // A count of 0 or above kEntries adds nothing and still returns true. Entries are added on top
    // of what is already held, with no observer notice, and add silently skips any it rejects.
    if (n >= 1 && n <= kEntries)
        for (int k = 0; k < n; ++k)
            add(image[1 + 3 * k], image[2 + 3 * k], image[3 + 3 * k], 0);
    return true;
}

int BalancedPairs::load() {
    std::vector<std::uint8_t> image;
    const plat::FsStatus st = readDevice(kPairsFile, image);
    int result = 1;
    if (!st.ok()) {
        plat::debugRaw("Error opening BPAIRS.DAT: %08X\r\n", static_cast<unsigned>(st.code().value()));
        result = 0;
    } else if (!applyPairsImage(image)) {
        plat::debugRaw("Error reading BPAIRS.DAT: %08X\r\n", 0u);
        result = 0;
    }
    // The file is marked read even on failure, so pairsRead means the attempt was made, not that
    // the file was good.
    pairsRead_.store(true);
    return result;
}

void BalancedPairs::reset() {
    {
        std::lock_guard lock(mutex_);
        // Both flags are cleared under the same lock as the entries, so no reader sees empty
        // memory marked as read.
        entries_.fill(Entry{});
        pairsRead_.store(false);
        typesRead_.store(false);
    }
    installDefaultTypes();
}

int BalancedPairs::save() {
    const auto image = pairsImage();
    const plat::FsStatus st = writeDevice(kPairsFile, image.data(), image.size());
    if (!st.ok()) {
        plat::debugRaw("Error writing to BPAIRS.DAT: %08X\r\n", static_cast<unsigned>(st.code().value()));
        return 0;
    }
    return 1;
}

int BalancedPairs::setTestType(int row, int column, int value) {
    if (row < 0 || row >= kTypeRows || column < 0 || column >= kTypeColumns || value < 0 || value > 2)
        return 0;
    std::lock_guard lock(mutex_);
    types_[row][column] = static_cast<std::uint8_t>(value);
    return 1;
}

int BalancedPairs::getTestType(int row, int column) const {
    // An out-of-range cell gives 0, the same as a cell set to 0.
    if (row < 0 || row >= kTypeRows || column < 0 || column >= kTypeColumns) return 0;
    std::lock_guard lock(mutex_);
    return types_[row][column];
}

void BalancedPairs::installDefaultTypes() {
    std::lock_guard lock(mutex_);
    // Row 2 and the other columns stay 0. Block and Phone get VDC and RES, and Phone also gets
    // IDC.
    for (auto& row : types_)
        row.fill(0);
    for (int row : {Block, Phone}) {
        types_[row][Vdc] = 1;
        types_[row][Res] = 1;
    }
    types_[Phone][Idc] = 1;
}

std::array<std::uint8_t, BalancedPairs::kTypesImageSize> BalancedPairs::typesImage() const {
    std::lock_guard lock(mutex_);
    // Layout: byte 0 is the row count, byte 1 the column count, the 30 cells follow row by row
    // from byte 2, and byte 32 is the checksum.
    std::array<std::uint8_t, kTypesImageSize> image{};
    image[0] = kTypeRows;
    image[1] = kTypeColumns;
    for (int r = 0; r < kTypeRows; ++r)
        for (int c = 0; c < kTypeColumns; ++c)
            image[2 + r * kTypeColumns + c] = types_[r][c];
    image[32] = checksumFor(image.data(), 32);
    return image;
}

bool BalancedPairs::applyTypesImage(const std::vector<std::uint8_t>& image) {
    std::lock_guard lock(mutex_);
    // The table is cleared first, so cells outside the file's rows and columns end up 0.
    for (auto& row : types_)
        row.fill(0);
    bool valid = image.size() == kTypesImageSize && byteSum(image) == 0;
    if (valid && image[0] > kTypeRows) {
        plat::debugRaw("Invalid Number of Test Types, Resorting to Defaults\r\n");
        valid = false;
    } else if (valid && image[1] > kTypeColumns) {
        plat::debugRaw("Invalid Test Type Size, Resorting to Defaults\r\n");
        valid = false;
    }
    if (valid) {
        // The file's own column count is the row stride. With at most 3 rows of 10 the last index
        // read is 31, inside the 33-byte image.
        const int rows = image[0], size = image[1];
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < size; ++c) {
                const std::uint8_t v = image[2 + r * size + c];
                // A value the table cannot hold would reach the sequence as a test type nobody knows.
                if (v > 2)
                    valid = false;
                else
                    types_[r][c] = v;
            }
    }
    // Any failure replaces the whole table with the defaults. That includes a bad value found
    // after earlier cells were already written.
    if (!valid) installDefaultTypes();
    return valid;
}

int BalancedPairs::loadTestTypes() {
    std::vector<std::uint8_t> image;
    const plat::FsStatus st = readDevice(kTypesFile, image);
    int result = 0;
    if (!st.ok()) {
        plat::debugRaw("Error opening TTYPES.DAT: %08X\r\n", static_cast<unsigned>(st.code().value()));
        installDefaultTypes();
    } else {
        // This only logs. applyTypesImage makes the same checks and installs the defaults on
        // failure.
        if (image.size() != kTypesImageSize || byteSum(image) != 0)
            plat::debugRaw("Error reading TTYPES.DAT: %08X\r\n", 0u);
        result = applyTypesImage(image) ? 1 : 0;
    }
    typesRead_.store(true);
    return result;
}

int BalancedPairs::saveTestTypes() {
    const auto image = typesImage();
    const plat::FsStatus st = writeDevice(kTypesFile, image.data(), image.size());
    if (!st.ok()) {
        plat::debugRaw("Error writing to TTYPES.DAT: %08X\r\n", static_cast<unsigned>(st.code().value()));
        return 0;
    }
    return 1;
}
