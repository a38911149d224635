/*
 * Reads an ELF shared library built for the running host and collects the names of the functions
 * it defines and exports. parse checks the header, then walks each dynamic symbol table through
 * the section headers, reading every field through a Reader in the file's own byte order. The
 * names are sorted at the end, which exportsFunction's binary search depends on. A failed parse
 * sets why and may leave the list partly filled.
 */
#include "jobdb/ElfSymbols.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace jobdb {

namespace {

// The ELF numbers this reader needs.
constexpr std::uint8_t kClass32 = 1;
constexpr std::uint8_t kClass64 = 2;
constexpr std::uint8_t kLittleEndian = 1;
constexpr std::uint8_t kBigEndian = 2;
constexpr std::uint16_t kTypeShared = 3;
constexpr std::uint32_t kSectionDynSym = 11;
constexpr std::uint16_t kSectionUndefined = 0;
constexpr std::uint16_t kSectionReserved = 0xFF00;
constexpr unsigned kBindGlobal = 1;
constexpr unsigned kBindWeak = 2;
constexpr unsigned kBindUnique = 10;
constexpr unsigned kTypeFunc = 2;
constexpr unsigned kTypeIndirectFunc = 10;

#if defined(__x86_64__)
// The ELF machine number and class for the architecture being compiled, so only libraries built
// for this host pass.
constexpr std::uint16_t kHostMachine = 62;
constexpr std::uint8_t kHostClass = kClass64;
#elif defined(__aarch64__)
constexpr std::uint16_t kHostMachine = 183;
constexpr std::uint8_t kHostClass = kClass64;
#elif defined(__i386__)
constexpr std::uint16_t kHostMachine = 3;
constexpr std::uint8_t kHostClass = kClass32;
#elif defined(__arm__)
constexpr std::uint16_t kHostMachine = 40;
constexpr std::uint8_t kHostClass = kClass32;
#elif defined(__riscv) && __riscv_xlen == 64
constexpr std::uint16_t kHostMachine = 243;
constexpr std::uint8_t kHostClass = kClass64;
#else
#error "ElfSymbols: add this machine's ELF number"
#endif
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
constexpr std::uint8_t kHostOrder = kLittleEndian;
#else
constexpr std::uint8_t kHostOrder = kBigEndian;
#endif

// Bounds-checked reads of the file's fields in its own byte order.
class Reader {
public:
    Reader(const std::vector<std::uint8_t>& bytes, bool big) : bytes_(bytes), big_(big) {}

    bool has(std::uint64_t offset, std::uint64_t length) const {
        // Written as length <= size - offset so that offset + length cannot overflow; for example,
        // 10 bytes at offset 8 of a 16-byte image fail.
        return offset <= bytes_.size() && length <= bytes_.size() - offset;
    }
    // There is no bounds check here, so callers must first prove the span with has. For example,
    // the bytes 34 12 read as 0x1234 little-endian and 0x3412 big-endian.
    std::uint64_t read(std::uint64_t offset, unsigned width) const {
        std::uint64_t v = 0;
        for (unsigned i = 0; i < width; ++i) {
            const std::uint64_t b = bytes_[static_cast<std::size_t>(offset + i)];
            v |= big_ ? b << (8 * (width - 1 - i)) : b << (8 * i);
        }
        return v;
    }
    // The NUL-ended name at offset inside the string table [start, start + size).
    bool name(std::uint64_t start, std::uint64_t size, std::uint64_t offset, std::string& out) const {
        // The caller must have checked [start, start + size) with has; a name with no NUL before
        // the end of the table is refused.
        if (offset >= size) return false;
        const auto* begin = bytes_.data() + start + offset;
        const auto* end = bytes_.data() + start + size;
        const auto* nul = std::find(begin, end, std::uint8_t{0});
        if (nul == end) return false;
        out.assign(begin, nul);
        return true;
    }

private:
    const std::vector<std::uint8_t>& bytes_;
    bool big_;
};

} // namespace

bool ElfSymbols::parseFile(const std::string& hostPath, std::string& why) {
    std::ifstream in(hostPath, std::ios::binary);
    if (!in) return why = "cannot be read", false;
    const std::vector<std::uint8_t> image{std::istreambuf_iterator<char>(in), {}};
    return parse(image, why);
}

bool ElfSymbols::parse(const std::vector<std::uint8_t>& image, std::string& why) {
    // Cleared first, so names from an earlier parse never carry over into this one.
    functions_.clear();
    if (image.size() < 16 || image[0] != 0x7F || image[1] != 'E' || image[2] != 'L' || image[3] != 'F')
        return why = "not a library", false;
    const std::uint8_t elfClass = image[4];
    const std::uint8_t order = image[5];
    if ((elfClass != kClass32 && elfClass != kClass64) || (order != kLittleEndian && order != kBigEndian))
        return why = "not a library", false;
    const bool wide = elfClass == kClass64;
    const Reader r(image, order == kBigEndian);
    const std::uint64_t headerSize = wide ? 64 : 52;
    // The 32-bit header is 52 bytes and the 64-bit one is 64; every header field read below lies
    // inside it.
    if (!r.has(0, headerSize)) return why = "not a library", false;
    if (r.read(16, 2) != kTypeShared) return why = "not a shared library", false;
    if (elfClass != kHostClass || order != kHostOrder || r.read(18, 2) != kHostMachine)
        return why = "built for another machine", false;

    // The section header table's offset, entry size and entry count, read at the positions the ELF
    // header uses for each class.
    const std::uint64_t sectionTable = wide ? r.read(0x28, 8) : r.read(0x20, 4);
    const std::uint64_t sectionSize = r.read(wide ? 0x3A : 0x2E, 2);
    const std::uint64_t sectionCount = r.read(wide ? 0x3C : 0x30, 2);
    // Entries smaller than the class's section header layout are refused; because the whole table
    // is proven here, section() needs no further checks.
    if (sectionSize < (wide ? 64u : 40u) || !r.has(sectionTable, sectionSize * sectionCount))
        return why = "damaged section table", false;
    struct Section {
        std::uint32_t type;
        std::uint64_t offset, size, link, entrySize;
    };
    auto section = [&](std::uint64_t index) {
        const std::uint64_t at = sectionTable + index * sectionSize;
        if (wide)
            return Section{static_cast<std::uint32_t>(r.read(at + 4, 4)), r.read(at + 0x18, 8),
                           r.read(at + 0x20, 8), r.read(at + 0x28, 4), r.read(at + 0x38, 8)};
        return Section{static_cast<std::uint32_t>(r.read(at + 4, 4)), r.read(at + 0x10, 4),
                       r.read(at + 0x14, 4), r.read(at + 0x18, 4), r.read(at + 0x24, 4)};
    };

    bool found = false;
    for (std::uint64_t i = 0; i < sectionCount; ++i) {
        const Section symbols = section(i);
        if (symbols.type != kSectionDynSym) continue;
        found = true;
        const std::uint64_t entrySize = wide ? 24 : 16;
        if (symbols.entrySize != entrySize || !r.has(symbols.offset, symbols.size) ||
            symbols.link >= sectionCount)
            return why = "damaged symbol table", false;
        // A dynamic symbol section's link names its string table; that index was range-checked
        // just above.
        const Section strings = section(symbols.link);
        if (!r.has(strings.offset, strings.size)) return why = "damaged symbol table", false;
        for (std::uint64_t at = symbols.offset; at + entrySize <= symbols.offset + symbols.size;
             at += entrySize) {
            const std::uint64_t nameOffset = r.read(at, 4);
            // st_info sits at byte 4 of a 64-bit entry and byte 12 of a 32-bit one; the section
            // index sits at byte 6 or 14.
            const unsigned info = static_cast<unsigned>(r.read(at + (wide ? 4 : 12), 1));
            const auto index = static_cast<std::uint16_t>(r.read(at + (wide ? 6 : 14), 2));
            // The high nibble is the binding and the low nibble the type; for example, info 0x12
            // gives binding 1 (global) and type 2 (function).
            const unsigned bind = info >> 4;
            const unsigned type = info & 0xF;
            // Kept are global, weak or unique functions and indirect functions defined in an
            // ordinary section; undefined imports and local symbols are dropped.
            if ((bind != kBindGlobal && bind != kBindWeak && bind != kBindUnique) ||
                (type != kTypeFunc && type != kTypeIndirectFunc) || index == kSectionUndefined ||
                index >= kSectionReserved)
                continue;
            std::string name;
            // Unreadable or empty names are skipped rather than failing the parse.
            if (r.name(strings.offset, strings.size, nameOffset, name) && !name.empty())
                functions_.push_back(std::move(name));
        }
    }
    // A library with no dynamic symbol table fails; one whose table holds no functions still
    // succeeds with an empty list.
    if (!found) return why = "no dynamic symbol table", false;
    std::sort(functions_.begin(), functions_.end());
    return true;
}

bool ElfSymbols::exportsFunction(std::string_view name) const {
    // This relies on the sort done at the end of a successful parse.
    return std::binary_search(functions_.begin(), functions_.end(), name);
}

} // namespace jobdb
