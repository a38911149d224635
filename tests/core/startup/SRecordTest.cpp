/*
 * Tests SRecord::parse, which reads one S-record text line into an error code, its address and
 * data, and a message in two wordings, along with the write buffer built from a parsed record. It
 * also tests FirmwareUpdate's static helpers: picking the highest-versioned update file, deleting
 * files that match a pattern, mapping a running version to a file version, and splitting a file
 * into lines. The UpdateFiles fixture makes a DeviceFileSystem rooted in a temporary directory the
 * current one before each test and clears it afterwards. FirmwareUpdate's calls therefore see only
 * the files a test puts there.
 */
#include "core/startup/SRecord.h"
#include "core/startup/FirmwareUpdate.h"

#include "platform/base/DeviceFileSystem.h"
#include "tests/platform/base/TempDir.h"

#include <gtest/gtest.h>

namespace {

using Error = SRecord::Error;

// S1 at 0x1234 with 01 02 03: count 6, sum 6 + 0x12 + 0x34 + 6 = 0x52, checksum 0xAD.
constexpr const char* kS1 = "S1061234010203AD";

// One row per input line: the text, whether it is the file's first line, and the expected error
// with its Check and Flash messages. Both messages are empty when the line parses.
struct Case {
    const char* line;
    bool first;
    Error error;
    const char* check; // the check's message
    const char* flash; // the flashing pass's message
};

// The two wordings differ for several errors; MisplacedS0 and BadType share one Flash text. S2
// example: count 7, sum 7 + 0x00 + 0x12 + 0x34 + 6 = 0x53, checksum 0xAC. "S1071234010203AD" fails
// because count 7 needs 4 + 14 = 18 characters against 16. "S9030000FC" (10 characters) stops at
// TooShort before its type is looked at, while the 12-character "S904000000FB" reaches BadType.
TEST(SRecord, LinesAndTheirMessages) {
    const Case cases[] = {
        {kS1, false, Error::None, "", ""},
        {"S00600004844521B", true, Error::None, "", ""},
        {"S00600004844521B", false, Error::MisplacedS0, "Invalid S0 code\r\n", "Have S, but no 1 or 2\r\n"},
        {"S207001234010203AC", false, Error::None, "", ""},
        // count 4: an S2 record without data; an S1 record with one byte
        {"S2040000FFFC", false, Error::None, "", ""},
        {"S1041234AA0B", false, Error::None, "", ""},
        {"S1031234B6xx", false, Error::CountTooSmall, "Length byte too short\r\n", "Length 3 too short\r\n"},
        {"S141", false, Error::TooShort, "String len 4 way too short\r\n", "String len 4 way too short\r\n"},
        {"X1061234010203AD", false, Error::NotS, "Invalid line beginning character\r\n",
         "String does not start with S\r\n"},
        {"S1G61234010203AD", false, Error::CountNotHex, "Expecting hex length byte, did not get it\r\n",
         "Expecting hex length byte, did not get it\r\n"},
        {"S1411234010203AD", false, Error::CountTooLarge, "Length byte too long\r\n",
         "Length 65 too long\r\n"},
        {"S1071234010203AD", false, Error::LineTooShort, "Length 7 too long for string length 16\r\n",
         "Length 7 too long for string length 16\r\n"},
        {"S106Z234010203AD", false, Error::AddressNotHex, "Expecting hex addr[1], did not get it\r\n",
         "Expecting hex addr[1], did not get it\r\n"},
        {"S20612Z4010203AD", false, Error::AddressNotHex, "Expecting hex addr[1], did not get it\r\n",
         "Expecting hex addr[1], did not get it\r\n"},
        {"S904000000FB", false, Error::BadType, "Invalid S code\r\n", "Have S, but no 1 or 2\r\n"},
        {"S9030000FC", false, Error::TooShort, "String len 10 way too short\r\n",
         "String len 10 way too short\r\n"},
        {"S10612340102Z3AD", false, Error::DataNotHex, "Expecting hex data byte, did not get it\r\n",
         "Expecting hex data byte, did not get it\r\n"},
        {"S1061234010203AZ", false, Error::SumNotHex, "Expecting hex checksum, did not get it\r\n",
         "Expecting hex checksum, did not get it\r\n"},
        {"S1061234010203AE", false, Error::BadSum, "Checksum 52 does not match AD (~AE)\r\n",
         "My checksum 52 does not match AD (~AE)\r\n"},
    };
    for (const Case& c : cases) {
        // Labels any failure with the line under test.
        SCOPED_TRACE(c.line);
        const SRecord r = SRecord::parse(c.line, c.first);
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(r.message(SRecord::Wording::Check), c.check);
        EXPECT_EQ(r.message(SRecord::Wording::Flash), c.flash);
    }
}

// Count 0x40 = 64 covers 2 address bytes, 61 data bytes and the checksum. The write buffer holds 3
// address bytes plus 61 data bytes, also 64.
TEST(SRecord, CountOf64IsTheLongestRecord) {
    std::string line = "S140";
    // The sum starts with the count byte; the zero address adds nothing.
    unsigned sum = 0x40;
    line += "0000";
    for (int i = 0; i < 61; ++i) {
        line += "11";
        sum += 0x11;
    }
    char tail[3];
    // The sum is 0x40 + 61 × 0x11 = 0x44D, so the low byte is 0x4D and its complement 0xB2. The
    // buffer takes two hex digits and the terminator.
    std::snprintf(tail, sizeof tail, "%02X", ~sum & 0xFF);
    line += tail;
    const SRecord r = SRecord::parse(line, false);
    ASSERT_TRUE(r.ok()) << r.message(SRecord::Wording::Check);
    EXPECT_EQ(r.data.size(), 61u);
    EXPECT_EQ(r.writeBuffer().size(), 64u);
}

// An S1 address is widened to three bytes, so S1 at 0x1234 and S2 at 0x001234 give the same
// buffer.
TEST(SRecord, WriteBufferCarriesTheAddressBigEndian) {
    const SRecord r = SRecord::parse("S207001234010203AC", false);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.writeBuffer(), (std::vector<std::uint8_t>{0x00, 0x12, 0x34, 1, 2, 3}));
    const SRecord s1 = SRecord::parse(kS1, false);
    EXPECT_EQ(s1.writeBuffer(), (std::vector<std::uint8_t>{0x00, 0x12, 0x34, 1, 2, 3}));
}

class UpdateFiles : public ::testing::Test {
protected:
    void SetUp() override {
        fs = std::make_shared<plat::DeviceFileSystem>(dir.path());
        // Every FirmwareUpdate call in these tests needs the prepared root.
        ASSERT_TRUE(fs->prepare());
        plat::DeviceFileSystem::setCurrent(fs);
    }
    // Clears the current file system so a later test does not reach a removed temporary directory.
    void TearDown() override { plat::DeviceFileSystem::setCurrent(nullptr); }
    void put(const std::string& path, const std::string& text) {
        ASSERT_TRUE(fs->writeFile(path, text.data(), text.size()));
    }
    testing_support::TempDir dir;
    std::shared_ptr<plat::DeviceFileSystem> fs;
};

// The suffixes are read as hex numbers: 0103 gives 0x103 and beats 0x102 and 0xFF, whatever order
// the files were written in. AUC.UPD.0200 is higher but does not match the pattern.
TEST_F(UpdateFiles, TheHighestVersionIsTakenWhateverTheOrder) {
    put("\\kzo\\PBX.UPD.0103", "");
    put("\\kzo\\pbx.upd.0102", "");
    put("\\kzo\\PBX.UPD.00FF", "");
    put("\\kzo\\AUC.UPD.0200", "");
    std::string name;
    std::uint32_t version = 0;
    ASSERT_TRUE(FirmwareUpdate::findUpdateFile("\\kzo\\", "PBX.UPD.*", name, version));
    EXPECT_EQ(name, "\\kzo\\PBX.UPD.0103");
    EXPECT_EQ(version, 0x103u);
    EXPECT_FALSE(FirmwareUpdate::findUpdateFile("\\kzo\\", "SMC.UPD.*", name, version));

    // Only files matching the pattern are deleted; the AUC file survives.
    FirmwareUpdate::deleteUpdateFiles("\\kzo\\", "PBX.UPD.*");
    EXPECT_FALSE(FirmwareUpdate::findUpdateFile("\\kzo\\", "PBX.UPD.*", name, version));
    EXPECT_TRUE(fs->exists("\\kzo\\AUC.UPD.0200"));
}

// The minor number's decimal digits become hex digits: 1.12 gives 0x0112 and 9.99 gives 0x0999, so
// they compare directly with the file suffixes.
TEST(FirmwareVersion, RunningDigitsCompareAsTheFileNamesThem) {
    EXPECT_EQ(FirmwareUpdate::runningVersion(1, 3), 0x0103u);
    EXPECT_EQ(FirmwareUpdate::runningVersion(1, 12), 0x0112u) << "UPD.0112 equals a running 1.12";
    EXPECT_EQ(FirmwareUpdate::runningVersion(9, 99), 0x0999u);
}

TEST_F(UpdateFiles, LinesLoseTheirEndsAndLongLinesContinue) {
    // The leading UTF-8 byte-order mark is dropped. CRLF and lone LF both end a line, and a last
    // line with no ending is still returned.
    put("\\kzo\\a", "\xEF\xBB\xBFS1\r\nS2\nS3");
    std::vector<std::string> lines;
    ASSERT_TRUE(FirmwareUpdate::readLines("\\kzo\\a", lines));
    EXPECT_EQ(lines, (std::vector<std::string>{"S1", "S2", "S3"}));

    // 300 characters come back as 254 + 46. The size check of 2 also shows readLines replaces the
    // vector's earlier three lines.
    put("\\kzo\\b", std::string(300, 'S') + "\r\n");
    ASSERT_TRUE(FirmwareUpdate::readLines("\\kzo\\b", lines));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].size(), 254u);
    EXPECT_EQ(lines[1].size(), 46u);

    put("\\kzo\\empty", "");
    ASSERT_TRUE(FirmwareUpdate::readLines("\\kzo\\empty", lines));
    EXPECT_TRUE(lines.empty());
    // An empty file reads as true with no lines; only a missing file returns false.
    EXPECT_FALSE(FirmwareUpdate::readLines("\\kzo\\missing", lines));
}

} // namespace
