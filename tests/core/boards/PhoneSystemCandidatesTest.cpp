/*
 * Checks the fixed table of phone-system candidates and `DecoderFile`, which opens a named decoder
 * file on the device and reads it in fixed-size blocks. The table test pins the set of file names,
 * that every manufacturer/model pair is distinct, and a few entries by position. The file tests
 * write into a temporary device root.
 */
#include "core/codecs/PhoneSystemCandidates.h"
#include "core/boards/pbx/DecoderFile.h"

#include "tests/core/boards/DeviceRootFixture.h"

#include "platform/base/DebugOutput.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

namespace {

TEST(PhoneSystemCandidates, FilesOneToFiftyTwoWithoutThirtyNineAndUniqueIds) {
    const auto& all = PhoneSystemCandidates::all();
    std::set<std::string> files;
    std::set<std::pair<int, int>> ids;
    for (const auto& c : all) {
        files.insert(c.decoderFile);
        ids.insert({c.manufacturer, c.model});
    }
    std::set<std::string> expected;
    // Names are "f10240" plus two digits for 1 to 52 except 39, for example "f1024007.ngx", giving
    // 51 names.
    for (int n = 1; n <= 52; ++n)
        if (n != 39) expected.insert(plat::formatString("f10240%02d.ngx", n));
    EXPECT_EQ(files, expected);
    // `ids` is a set, so a repeated pair would make it smaller than `kCount`.
    EXPECT_EQ(ids.size(), PhoneSystemCandidates::kCount);
    EXPECT_STREQ(all.front().longName, "Alcatel");
    EXPECT_STREQ(all[6].longName, "Avaya Definity Console302");
    EXPECT_EQ(all[6].manufacturer, 2);
    EXPECT_EQ(all[6].model, 6);
    EXPECT_STREQ(all[20].shortName, "Ericcson MD110 5x/7x");
    EXPECT_STREQ(all.back().decoderFile, "f1024026.ngx");
    EXPECT_STREQ(all.back().longName, "Toshiba");
}

using DecoderFileTest = boards_test::DeviceRoot;

TEST_F(DecoderFileTest, ReadsBlocksWithAZeroTailAndFallsBackToWindows) {
    // The block is prefilled with 0xEE so any byte past `n` that `readBlock` did not zero shows
    // up. 2500 bytes give three blocks, the last one short; 2048 bytes give two, and a final read
    // returns 0.
    for (std::size_t size : {std::size_t{2500}, std::size_t{2048}}) {
        const auto bytes = boards_test::decoderBytes(22, 1, size);
        writeDevice("\\windows\\f1024026.ngx", bytes);
        DecoderFile file;
        ASSERT_TRUE(file.open("f1024026.ngx"));
        EXPECT_EQ(file.devicePath(), "\\windows\\f1024026.ngx");
        std::vector<std::uint8_t> joined;
        DecoderFile::Block block;
        block.fill(0xEE);
        long n;
        int blocks = 0;
        while ((n = file.readBlock(block)) > 0) {
            ++blocks;
            for (std::size_t i = static_cast<std::size_t>(n); i < block.size(); ++i)
                ASSERT_EQ(block[i], 0) << "stale byte at " << i;
            joined.insert(joined.end(), block.begin(), block.begin() + n);
        }
        EXPECT_EQ(n, 0);
        EXPECT_EQ(blocks, size == 2500 ? 3 : 2);
        EXPECT_EQ(joined, bytes);
    }
    // A copy under \kzo is opened in preference to the one under \windows.
    writeDevice("\\kzo\\f1024026.ngx", {1, 2, 3});
    DecoderFile file;
    ASSERT_TRUE(file.open("f1024026.ngx"));
    EXPECT_EQ(file.devicePath(), "\\kzo\\f1024026.ngx");
}

TEST_F(DecoderFileTest, MissingFileOrFolderIsAnOpenError) {
    // A folder with the file's name counts as missing. `open` fails with a message that begins
    // with the name, and `readBlock` then returns -1.
    ASSERT_TRUE(plat::DeviceFileSystem::current()->createFolder("\\kzo\\f1024010.ngx").ok());
    DecoderFile file;
    EXPECT_FALSE(file.open("f1024010.ngx"));
    EXPECT_EQ(file.error().rfind("Error opening f1024010.ngx: ", 0), 0u) << file.error();
    DecoderFile::Block block;
    EXPECT_EQ(file.readBlock(block), -1);
}

} // namespace
