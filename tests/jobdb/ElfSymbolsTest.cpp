/*
 * Tests ElfSymbols against a shared library built for the tests, whose path a build macro
 * supplies, and against damaged copies of its bytes. parseFile reads a file and parse takes the
 * bytes directly. Both report failure with a reason in why, after which exportsFunction finds
 * nothing. A successful parse makes exportsFunction match whole names of functions the library
 * defines, not imports or prefixes.
 */
#include "jobdb/ElfSymbols.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using jobdb::ElfSymbols;

namespace {

// Reads the whole file into bytes; a file that cannot be opened gives an empty vector.
std::vector<std::uint8_t> library() {
    std::ifstream in(VORNE_FIX_ROUTINE, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

} // namespace

TEST(ElfSymbols, ListsTheFunctionsALibraryDefinesAndNothingElse) {
    ElfSymbols symbols;
    std::string why;
    ASSERT_TRUE(symbols.parseFile(VORNE_FIX_ROUTINE, why)) << why;
    EXPECT_TRUE(symbols.exportsFunction("fixAsksRestart"));
    EXPECT_TRUE(symbols.exportsFunction("fixFails"));
    EXPECT_FALSE(symbols.exportsFunction("missing"));
    EXPECT_FALSE(symbols.exportsFunction("getenv")) << "imported, not defined here";
    EXPECT_FALSE(symbols.exportsFunction("fixFail")) << "a prefix is not a name";
    EXPECT_FALSE(symbols.parseFile("/nonexistent/lib.so", why));
}

TEST(ElfSymbols, DamagedOrForeignFilesAreRefusedWithoutReadingPastTheirEnd) {
    const std::vector<std::uint8_t> good = library();
    ASSERT_GT(good.size(), 64u);
    struct Case {
        const char* what;
        void (*spoil)(std::vector<std::uint8_t>&);
    };
    // In a 64-bit ELF header, byte 4 is the class and byte 5 the byte order. Byte 16 is the object
    // type, where 2 means an executable, and byte 18 the machine. Byte 0x2F is the top byte of the
    // section table offset, and bytes 0x3C-0x3D hold the section count.
    const Case cases[] = {
        {"empty", [](std::vector<std::uint8_t>& b) { b.clear(); }},
        {"header only", [](std::vector<std::uint8_t>& b) { b.resize(40); }},
        {"text",
         [](std::vector<std::uint8_t>& b) {
             b.assign({'#', '!', '/', 'b', 'i', 'n'});
         }},
        {"other class", [](std::vector<std::uint8_t>& b) { b[4] = 3; }},
        {"other byte order", [](std::vector<std::uint8_t>& b) { b[5] = b[5] == 1 ? 2 : 1; }},
        {"an executable", [](std::vector<std::uint8_t>& b) { b[16] = 2; }},
        {"other machine", [](std::vector<std::uint8_t>& b) { b[18] ^= 0x55; }},
        {"cut before the section table", [](std::vector<std::uint8_t>& b) { b.resize(b.size() / 2); }},
        {"section table past the end", [](std::vector<std::uint8_t>& b) { b[0x2F] = 0x7F; }},
        {"no sections", [](std::vector<std::uint8_t>& b) { b[0x3C] = b[0x3D] = 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint8_t> bytes = good;
        c.spoil(bytes);
        ElfSymbols symbols;
        std::string why;
        // Each spoiled copy must be refused with a reason, and a refused parse leaves no function
        // found.
        EXPECT_FALSE(symbols.parse(bytes, why));
        EXPECT_FALSE(why.empty());
        EXPECT_FALSE(symbols.exportsFunction("fixFails"));
    }
}
