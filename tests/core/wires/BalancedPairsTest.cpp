/*
 * Tests for BalancedPairs: its in-memory list of wire pairs with option bytes, the pairs file it
 * saves and loads, and a second file holding test types in rows. Both files end in a byte that
 * brings the sum of all bytes to zero modulo 256. A file with a bad sum, size or value is refused,
 * and the tests show what a refused load leaves in memory for each file. The DeviceRoot fixture
 * gives the device file system a root to write under.
 */
#include "core/wires/BalancedPairs.h"

#include "platform/base/DeviceFileSystem.h"

#include "tests/core/boards/DeviceRootFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

using boards_test::DeviceRoot;

// Appends the byte that makes the total zero modulo 256. For v[0]=4 and v[1]=10 the sum is 14, so
// 242 is appended. The outer & 0xFF turns a sum that is already a multiple of 256 into 0, not 256.
std::vector<std::uint8_t> withSum(std::vector<std::uint8_t> bytes) {
    unsigned sum = 0;
    for (auto b : bytes)
        sum += b;
    bytes.push_back(static_cast<std::uint8_t>((256 - (sum & 0xFF)) & 0xFF));
    return bytes;
}

} // namespace

TEST(BalancedPairsEntries, AddRemoveKeepUsedEntriesLeading) {
    BalancedPairs bp;
    // add stores a pair with the smaller wire first, so 3,1 reads back as 1,3. It returns 0 for a
    // wire already used, for the same wire twice, and for 9, which lies outside the wires it
    // accepts.
    EXPECT_EQ(bp.add(3, 1, 0x15, 0), 1);
    EXPECT_EQ(bp.add(1, 4, 0, 0), 0); // wire 1 is taken
    EXPECT_EQ(bp.add(2, 2, 0, 0), 0);
    EXPECT_EQ(bp.add(9, 2, 0, 0), 0);
    // Option 0x0F is refused as an option, yet the pair is still added with option 0.
    EXPECT_EQ(bp.add(5, 6, 0x0F, 0), 1);
    EXPECT_EQ(bp.add(7, 8, 0, 0), 1);
    int n;
    std::uint8_t a[4], b[4], opt[4];
    bp.getAll(&n, a, b, opt);
    ASSERT_EQ(n, 3);
    EXPECT_EQ(a[0], 1);
    EXPECT_EQ(b[0], 3);
    EXPECT_EQ(opt[0], 0x15);
    EXPECT_EQ(opt[1], 0); // option not valid: cleared
    // remove matches a pair given in either order, and the later entry 7-8 moves up to index 1, so
    // used entries stay at the front.
    EXPECT_EQ(bp.remove(6, 5, 0), 1);
    // The option output may be null when it is not wanted.
    bp.getAll(&n, a, b, nullptr);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(a[1], 7);
    EXPECT_EQ(bp.containsWire(5), 0);
    // A second remove of the same pair finds nothing and returns 0.
    EXPECT_EQ(bp.remove(5, 6, 0), 0);
}

TEST_F(DeviceRoot, PairsFileRoundTripAndBadFilesChangeNothing) {
    BalancedPairs saved;
    saved.add(4, 5, 0x12, 0);
    saved.add(1, 2, 0, 0);
    ASSERT_EQ(saved.save(), 1);
    std::vector<std::uint8_t> image;
    ASSERT_TRUE(plat::DeviceFileSystem::current()->readFile("\\KZO\\bpairs.dat", image).ok());
    // count, (A, B, flags) x 4 with the unused slots zero, then the byte that makes the sum 0
    const std::vector<std::uint8_t> expected{2, 4, 5, 0x92, 1, 2, 0x80, 0, 0, 0, 0, 0, 0, 0xE0};
    // Slots fill in add order, so 4-5 comes before 1-2. The last byte checks out:
    // 2+4+5+0x92+1+2+0x80 is 288, 288 mod 256 is 32, and 256-32 is 0xE0.
    EXPECT_EQ(image, expected);
    BalancedPairs loaded;
    ASSERT_EQ(loaded.load(), 1);
    // pairsImage covers the whole stored table, so the load must restore every slot.
    EXPECT_EQ(loaded.pairsImage(), saved.pairsImage());

    // Flipping the low bit of the last byte breaks the sum.
    image[13] ^= 1; // wrong checksum
    writeDevice(BalancedPairs::kPairsFile, image);
    BalancedPairs untouched;
    untouched.add(7, 8, 0, 0);
    // A refused pairs file keeps the list already in memory, so the 7-8 pair added before the load
    // stays.
    EXPECT_EQ(untouched.load(), 0);
    EXPECT_EQ(untouched.count(), 1);
    // Thirteen bytes is one short of the fourteen a pairs file has.
    writeDevice(BalancedPairs::kPairsFile, std::vector<std::uint8_t>(13, 0)); // short
    EXPECT_EQ(untouched.load(), 0);
}

TEST_F(DeviceRoot, TestTypesFileAndDefaults) {
    BalancedPairs bp;
    // With no file, the defaults stay in place and the load reports 0.
    EXPECT_EQ(bp.loadTestTypes(), 0); // no file: defaults
    EXPECT_EQ(bp.getTestType(BalancedPairs::Block, BalancedPairs::Vdc), 1);
    EXPECT_EQ(bp.getTestType(BalancedPairs::Phone, BalancedPairs::Idc), 1);
    EXPECT_EQ(bp.getTestType(BalancedPairs::Block, BalancedPairs::Idc), 0);
    // Rows run from 0 to 2 and columns from 0 to 9, matching the three rows of ten that the file
    // stores.
    EXPECT_EQ(bp.setTestType(3, 0, 1), 0);
    EXPECT_EQ(bp.setTestType(0, 10, 1), 0);
    ASSERT_EQ(bp.setTestType(0, BalancedPairs::Cap, 2), 1);
    ASSERT_EQ(bp.saveTestTypes(), 1);
    std::vector<std::uint8_t> types;
    ASSERT_TRUE(plat::DeviceFileSystem::current()->readFile(BalancedPairs::kTypesFile, types).ok());
    // File layout: row count 3, row size 10, three rows of ten values starting at bytes 2, 12 and
    // 22, and the sum byte at 32. The defaults appear as the ones in rows 0 and 1.
    std::vector<std::uint8_t> expectedTypes(33, 0);
    expectedTypes[0] = 3;
    expectedTypes[1] = 10;
    expectedTypes[2 + BalancedPairs::Vdc] = 1;
    expectedTypes[2 + BalancedPairs::Res] = 1;
    expectedTypes[2 + BalancedPairs::Cap] = 2;
    expectedTypes[12 + BalancedPairs::Vdc] = 1;
    expectedTypes[12 + BalancedPairs::Res] = 1;
    expectedTypes[12 + BalancedPairs::Idc] = 1;
    // The nonzero bytes sum to 20, so the last byte is 236.
    expectedTypes[32] = static_cast<std::uint8_t>(256 - (3 + 10 + 1 + 1 + 2 + 1 + 1 + 1));
    EXPECT_EQ(types, expectedTypes);
    BalancedPairs other;
    ASSERT_EQ(other.loadTestTypes(), 1);
    EXPECT_EQ(other.getTestType(0, BalancedPairs::Cap), 2);

    struct Case {
        const char* what;
        std::vector<std::uint8_t> image;
    } bad[] = {
        {"four rows", withSum([] {
             std::vector<std::uint8_t> v(32, 0);
             v[0] = 4;
             v[1] = 10;
             return v;
         }())},
        {"row size 11", withSum([] {
             std::vector<std::uint8_t> v(32, 0);
             v[0] = 3;
             v[1] = 11;
             return v;
         }())},
        {"value out of range", withSum([] {
             std::vector<std::uint8_t> v(32, 0);
             v[0] = 3;
             v[1] = 10;
             v[2] = 7;
             return v;
         }())},
        {"bad sum", std::vector<std::uint8_t>(33, 1)},
    };
    for (const auto& c : bad) {
        writeDevice(BalancedPairs::kTypesFile, c.image);
        BalancedPairs t;
        // A refused types file, unlike a refused pairs file, leaves the defaults in place: the Cap
        // value set here goes back to 0, while Vdc keeps its default of 1.
        t.setTestType(0, BalancedPairs::Cap, 2);
        EXPECT_EQ(t.loadTestTypes(), 0) << c.what;
        EXPECT_EQ(t.getTestType(0, BalancedPairs::Cap), 0) << c.what;
        EXPECT_EQ(t.getTestType(0, BalancedPairs::Vdc), 1) << c.what;
    }
}
