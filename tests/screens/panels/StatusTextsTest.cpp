// What the status indicators, the title bar, the page selector, the display options and the system
// scan show, as tables of values: no windows.

#include "resources/dialogs/panels/PanelTemplates.h"
#include "screens/panels/DisplayOptionItems.h"
#include "screens/panels/PanelPageSelector.h"
#include "screens/panels/PanelStatusButtons.h"
#include "screens/panels/PostJackIndicator.h"
#include "screens/panels/StatusTexts.h"
#include "screens/panels/SystemScanReport.h"
#include "screens/panels/TitleBar.h"

#include <gtest/gtest.h>

namespace {

// Only the folders USB and usb give the drive letter U; any other path, a folder that merely
// begins with those letters, or a bare file name, gives C. Spaces around the file name are
// dropped, and an empty path shows "< empty >".
TEST(StatusTexts, JobNamesTheFileAndItsDrive) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "< empty >"},
        {"\\USB\\Jobs\\site.VRN", "site.VRN (U)"},
        {"\\usb\\jobs\\site.VRN", "site.VRN (U)"}, // the program itself writes the drive in lower case
        {"\\CF\\Jobs\\site.VRN", "site.VRN (C)"},
        {"\\USBX\\site.VRN", "site.VRN (C)"}, // another folder that merely begins with the letters
        {"\\CF\\Jobs\\  spaced.VRN ", "spaced.VRN (C)"},
        {"plain.VRN", "plain.VRN (C)"},
    };
    for (const auto& [path, text] : cases)
        EXPECT_EQ(StatusTexts::job(path), text) << path;
}

TEST(StatusTexts, StageSourceFilterDigitalAndBiasTexts) {
    const char* stages[] = {"On-hook", "Off-hook", "Disconnected", "Open Circuit", "End of Line"};
    // Stages 0 to 4 have names; any index outside that range, such as 5 or -1, gives an empty
    // text.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(StatusTexts::stage(i), stages[i]);
    EXPECT_EQ(StatusTexts::stage(5), "");
    EXPECT_EQ(StatusTexts::stage(-1), "");

    // Each case is a mode byte, an audio flag and the expected text. With the flag at 1, both 0x00
    // and 0xC7 read "Digital", so the flag decides before the mode. With the flag at 0, each mode
    // step of 0x08 from 0x00 to 0x28 has a name, and 0x30 and 0xBF read "Unavailable".
    const std::tuple<std::uint8_t, std::uint8_t, const char*> sources[] = {
        {0x00, 1, "Digital"}, {0x00, 0, "Line"},  {0x08, 1, "RF FM"}, {0x10, 0, "RF AM"},       {0x18, 0, "Ant Broad AM"},
        {0x20, 0, "Broad AM"}, {0x28, 0, "AUX"}, {0x30, 0, "Unavailable"}, {0xBF, 0, "Unavailable"}, {0xC7, 1, "Digital"},
    };
    for (const auto& [mode, audio, text] : sources)
        EXPECT_EQ(StatusTexts::source(mode, audio), text) << int(mode) << " " << int(audio);
    EXPECT_EQ(StatusTexts::digital(1), "On");
    EXPECT_EQ(StatusTexts::digital(2), "Off");
    EXPECT_EQ(StatusTexts::filter(0x00), "On");
    EXPECT_EQ(StatusTexts::filter(0x04), "Off");
    EXPECT_EQ(StatusTexts::biasMode(true, 1), "Off");
    EXPECT_EQ(StatusTexts::biasMode(false, 1), "DC (Static)");
    EXPECT_EQ(StatusTexts::biasMode(false, 2), "AC (Sine)");
    // The day has no padding, the month is abbreviated, the year is padded to four digits (987
    // becomes 0987), and the time is padded to two digits per field.
    EXPECT_EQ(StatusTexts::clock(2026, 12, 3, 7, 5, 9), "3 Dec 2026, 07:05:09");
    EXPECT_EQ(StatusTexts::clock(987, 1, 31, 23, 59, 0), "31 Jan 0987, 23:59:00");
}

TEST(StatusTexts, BarWidthsAtTheEndsAndInTheMiddle) {
    const int w = 70;
    // The volume bar is empty at 38 or below and full at 108 or above. In between it is linear: 73
    // gives (73 - 38) * 70 / 70 = 35.
    EXPECT_EQ(StatusTexts::volumeWidth(w, 20), 0);
    EXPECT_EQ(StatusTexts::volumeWidth(w, 38), 0);
    EXPECT_EQ(StatusTexts::volumeWidth(w, 73), 35);
    EXPECT_EQ(StatusTexts::volumeWidth(w, 108), 70);
    EXPECT_EQ(StatusTexts::volumeWidth(w, 255), 70);
    // The gain, frequency and AC level bars each reach half of the 70 pixels at a different value:
    // 100, 97 and 192. Each stays at 70 for values past its top, such as 255 or 60000.
    EXPECT_EQ(StatusTexts::gainWidth(w, 0), 0);
    EXPECT_EQ(StatusTexts::gainWidth(w, 100), 35);
    EXPECT_EQ(StatusTexts::gainWidth(w, 255), 70);
    EXPECT_EQ(StatusTexts::frequencyWidth(w, 0), 0);
    EXPECT_EQ(StatusTexts::frequencyWidth(w, 97), 35);
    EXPECT_EQ(StatusTexts::frequencyWidth(w, 60000), 70);
    EXPECT_EQ(StatusTexts::acLevelWidth(w, 0), 0);
    EXPECT_EQ(StatusTexts::acLevelWidth(w, 192), 35);
    EXPECT_EQ(StatusTexts::acLevelWidth(w, 255), 70);
}

TEST(StatusTexts, DcBiasBarFromTheCentre) {
    // The centre is left + width / 2 = 40 + 50 = 90, and a full deflection covers half the width,
    // 50 pixels.
    const int left = 40, width = 100, centre = 90;
    // 0 is the far positive end, so the text is +100 %. The bar runs right from the centre while
    // the text side is LeftOfCentre.
    const auto zero = StatusTexts::dcBar(left, width, 0);
    EXPECT_EQ(zero.text, "+100 %");
    EXPECT_EQ(zero.from, centre);
    EXPECT_EQ(zero.to, centre + 50); // the green part fills the half right of the centre
    EXPECT_EQ(zero.colour, 0x00C020u);
    EXPECT_EQ(zero.side, StatusTexts::DcBar::Side::LeftOfCentre);
    // 128 is the balance point: the bar has zero length and is grey.
    const auto even = StatusTexts::dcBar(left, width, 128);
    EXPECT_EQ(even.text, "Even");
    EXPECT_EQ(even.from, even.to);
    EXPECT_EQ(even.colour, 0x808080u);
    const auto full = StatusTexts::dcBar(left, width, 255);
    EXPECT_EQ(full.text, "-100 %");
    EXPECT_EQ(full.from, centre - 50);
    EXPECT_EQ(full.to, centre);
    EXPECT_EQ(full.colour, 0x0020C0u);
    // 64 sits halfway between 0 and 128, so it shows +50 %. 129 lies just past the balance point
    // and shows -0 %, keeping its sign even though it rounds to zero.
    EXPECT_EQ(StatusTexts::dcBar(left, width, 64).text, "+50 %");
    EXPECT_EQ(StatusTexts::dcBar(left, width, 129).text, "-0 %");
}

TEST(StatusTexts, BatteryBandsAndTheLowWarning) {
    // Each band is capped at its own limit: red at 20, yellow at 40, green at the level itself. At
    // 15 all three bands stop at 15.
    const auto b15 = StatusTexts::battery(100, 15);
    EXPECT_EQ(b15.red, 15);
    EXPECT_EQ(b15.yellow, 15);
    EXPECT_EQ(b15.green, 15);
    EXPECT_EQ(b15.numberColour, 0x0000FFu);
    const auto b35 = StatusTexts::battery(100, 35);
    EXPECT_EQ(b35.red, 20);
    EXPECT_EQ(b35.yellow, 35);
    EXPECT_EQ(b35.numberColour, 0x00FFFFu);
    const auto b41 = StatusTexts::battery(100, 41);
    EXPECT_EQ(b41.red, 20);
    EXPECT_EQ(b41.yellow, 40);
    EXPECT_EQ(b41.green, 41);
    EXPECT_EQ(b41.numberColour, 0xFFFFFFu);
    // A level above the given maximum is clamped to it, so 200 becomes 100.
    EXPECT_EQ(StatusTexts::battery(100, 200).level, 100);
    // The number colour is 0x0000FF up to 20, 0x00FFFF from 21 to 40, and 0xFFFFFF from 41 on.
    EXPECT_EQ(StatusTexts::battery(100, 21).numberColour, 0x00FFFFu);
    EXPECT_EQ(StatusTexts::battery(100, 20).numberColour, 0x0000FFu);

    // Either a flags byte of 0x40 or a second argument of 4 turns the warning off, while 0x20 with
    // 0 still warns.
    EXPECT_TRUE(StatusTexts::lowBattery(0x00, 3));
    EXPECT_FALSE(StatusTexts::lowBattery(0x40, 3));
    EXPECT_FALSE(StatusTexts::lowBattery(0x00, 4));
    EXPECT_TRUE(StatusTexts::lowBattery(0x20, 0));
    EXPECT_EQ(TitleBar::logoId(true, 0), 294);
    EXPECT_EQ(TitleBar::logoId(false, 2), 292);
    EXPECT_EQ(TitleBar::logoId(false, 0), 290);
}

TEST(PostJack, ActivePostsRepaintRuleAndLayout) {
    EXPECT_TRUE(PostJackIndicator::active(0, 9, 1));
    EXPECT_TRUE(PostJackIndicator::active(1, 10, 1));
    EXPECT_TRUE(PostJackIndicator::active(1, 1, 10));
    EXPECT_TRUE(PostJackIndicator::active(2, 1, 11));
    EXPECT_FALSE(PostJackIndicator::active(2, 11, 1));
    EXPECT_FALSE(PostJackIndicator::concernsPosts(1, 2, 3, 6));
    EXPECT_TRUE(PostJackIndicator::concernsPosts(1, 2, 9, 2));
    EXPECT_TRUE(PostJackIndicator::concernsPosts(10, 2, 1, 2));
    EXPECT_TRUE(PostJackIndicator::concernsPosts(1, 2, 1, 12));
    EXPECT_FALSE(PostJackIndicator::concernsPosts(1, 9, 1, 2)); // 9 is no post of the secondary lead
    // The base places at a width of 140; a label wider than its 28 pixels widens its field and pulls
    // the last post in, so "Green" is never cut at the edge.
    auto posts = PostJackIndicator::layout(140, {20, 28, 26});
    // At width 140 the first post starts 2 pixels in and the last ends 2 pixels before the edge,
    // at 138.
    EXPECT_EQ(posts[0].x, 2);
    EXPECT_EQ(posts[1].x, 49);
    EXPECT_EQ(posts[2].x, 97);
    EXPECT_EQ(posts[2].right, 138);
    posts = PostJackIndicator::layout(140, {20, 34, 34});
    // With a label of 34, the field becomes 13 + 35 pixels wide. The last post stays flush at 138,
    // so its x moves left to 138 - 48 = 90.
    EXPECT_EQ(posts[1].right, posts[1].x + 13 + 35);
    EXPECT_EQ(posts[2].right, 138);
    EXPECT_EQ(posts[2].x, 138 - 13 - 35);
    posts = PostJackIndicator::layout(200, {20, 28, 26}); // per width: the posts follow it
    // At width 200 the third post moves from 97 to 157, so the places follow the width.
    EXPECT_EQ(posts[2].x, 157);
}

TEST(StatusButtons, TheColumnTableMatchesTheGaps) {
    // The table is indexed by button id minus 2000. The order array visits it from top to bottom.
    const auto& p = PanelStatusButtons::places();
    // Top to bottom: maker name, BAT, clock, JOB, LOC, TARGET, SEQ, STAGE, BIAS .. balanced pairs.
    const int order[] = {2, 0, 1, 3, 6, 7, 4, 5, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
    const int gapAfter[] = {2000 + 1, 2000 + 5, 2000 + 10, 2000 + 16, 2000 + 19};
    // Buttons stack from y = 2 with no space between them, except for 2 extra pixels after 2001,
    // 2005, 2010, 2016 and 2019. The sum of all heights and gaps must end at 492.
    int y = 2;
    for (int i : order) {
        EXPECT_EQ(p[static_cast<std::size_t>(i)].y, y) << 2000 + i;
        y += p[static_cast<std::size_t>(i)].height;
        if (std::find(std::begin(gapAfter), std::end(gapAfter), 2000 + i) != std::end(gapAfter)) y += 2;
    }
    EXPECT_EQ(y, 492);
}

TEST(PageSelector, ItemsAndTheCompareChoice) {
    const auto& pages = PanelPageSelector::pages();
    // The eleven page ids are checked in menu order. The texts are indented by two spaces.
    const int ids[] = {209, 165, 204, 144, 145, 207, 210, 227, 232, 140, 208};
    for (std::size_t i = 0; i < pages.size(); ++i)
        EXPECT_EQ(pages[i].page, ids[i]);
    EXPECT_STREQ(pages[2].text, "  Digital Audio");
    EXPECT_STREQ(pages[5].text, "  Define Connection");
    // pageFor(232, 6) keeps page 232, but 12 and 19 map it to 233. Page 165 with 15 is unchanged.
    EXPECT_EQ(PanelPageSelector::pageFor(232, 6), 232);
    EXPECT_EQ(PanelPageSelector::pageFor(232, 12), 233);
    EXPECT_EQ(PanelPageSelector::pageFor(232, 19), 233);
    EXPECT_EQ(PanelPageSelector::pageFor(165, 15), 165);
}

// The items are joined as text=code with commas between them, so a whole list compares as one
// string and an empty list gives "".
std::string texts(const std::vector<DisplayOptionItems::Item>& items) {
    std::string out;
    for (const auto& i : items)
        out += std::string(out.empty() ? "" : ",") + i.text + "=" + std::to_string(i.code);
    return out;
}

TEST(DisplayOptions, ItemsByTestKind) {
    // Kinds 0 and 4 offer nothing. Kinds 12, 16 and 19 offer display items but no pair items. Kind
    // 7 offers a single pair item spelled "All Pairs".
    const std::tuple<int, const char*, const char*> cases[] = {
        {1, "All pairs=0,Balanced pairs=1,Single pair=2", "Chart=2,Percentage=1,Overlay=4"},
        {2, "All pairs=0,Balanced pairs=1,Single pair=2", "Graph=3"},
        {4, "", ""},
        {6, "All pairs=0,Balanced pairs=1,Single pair=2", "Scalar=0,Chart=2"},
        {7, "All Pairs=0", "Scalar=0,Chart=2"},
        {8, "All pairs=0,Balanced pairs=1,Single pair=2", "Scalar=0,Chart=2,Percentage=1"},
        {12, "", "Chart=2,Percentage=1,Overlay=4"},
        {16, "", "Graph=3"},
        {19, "", "Scalar=0,Chart=2,Percentage=1"},
        {0, "", ""},
    };
    for (const auto& [kind, pairs, display] : cases) {
        EXPECT_EQ(texts(DisplayOptionItems::pairs(kind)), pairs) << kind;
        EXPECT_EQ(texts(DisplayOptionItems::display(kind)), display) << kind;
    }
    EXPECT_TRUE(DisplayOptionItems::offersContinuous(10));
    EXPECT_FALSE(DisplayOptionItems::offersContinuous(7));
    EXPECT_TRUE(DisplayOptionItems::offersShowHide(13));
    EXPECT_FALSE(DisplayOptionItems::offersShowHide(3));
    EXPECT_TRUE(DisplayOptionItems::clearBlockedWhileRunning(17));
    EXPECT_FALSE(DisplayOptionItems::clearBlockedWhileRunning(18));
    EXPECT_TRUE(DisplayOptionItems::clearBlockedWhileRunning(19));
}

TEST(SystemScan, SerialsVersionsAndTheLog) {
    // A board serial of 0 shows "-" and all ones show "?". Any other value is printed unsigned
    // with at least five digits, so 3000000000 keeps all its digits.
    EXPECT_EQ(SystemScanReport::boardSerial(0), "-");
    EXPECT_EQ(SystemScanReport::boardSerial(0xFFFFFFFFu), "?");
    EXPECT_EQ(SystemScanReport::boardSerial(42), "#00042");
    EXPECT_EQ(SystemScanReport::boardSerial(3000000000u), "#3000000000"); // never negative
    // A module serial of 0 is printed as #00000, not as "-".
    EXPECT_EQ(SystemScanReport::moduleSerial(0), "#00000");
    EXPECT_EQ(SystemScanReport::moduleSerial(0xFFFFFFFFu), "?");
    // A stamp of 2025 passes 2^31 and still prints as it stands.
    EXPECT_EQ(SystemScanReport::version("SMC APP XYZ 1 12 2506101200 A01 ", "A"), "SMC01.12.2506101200");
    EXPECT_EQ(SystemScanReport::version("garbage", "A"), "A");
    EXPECT_EQ(SystemScanReport::version("", "B"), "B");

    // Only the SMC has an application string here. The other boards' version lines therefore read
    // A, and every boot line reads B.
    SystemScanReport::Inputs in;
    in.smcSerial = 42;
    in.aucSerial = 0;
    in.pbxSerial = 0xFFFFFFFFu;
    in.moduleSerials = {1, 0, 0xFFFFFFFFu, 4, 5, 6};
    in.smcApplication = "SMC APP XYZ 1 12 2506101200 A01 ";
    const SystemScanReport noDate = SystemScanReport::build(in);
    // Without an image date the log has no B02.00 line, and the image date field is empty.
    EXPECT_EQ(noDate.log().find("B02.00."), std::string::npos);
    EXPECT_EQ(noDate.text(PanelTemplates::kScanImageDateId), "");
    // Each board block is its serial, then its application version, then its boot line, each
    // followed by a blank line. The modules follow in the order of moduleSerials, as serials only.
    EXPECT_EQ(noDate.log(),
              "\r\n\r\nSystem Scan:\r\nA03.03.2506101730\r\n\r\n"
              "SMC: #00042\r\nSMC01.12.2506101200\r\nB\r\n\r\n"
              "AUC: -\r\nA\r\nB\r\n\r\n"
              "PBX: ?\r\nA\r\nB\r\n\r\n"
              "Matrix: #00001\r\n\r\nAudio: #00000\r\n\r\nRF: ?\r\n\r\nNLJD: #00004\r\n\r\n"
              "DMM: #00005\r\n\r\nBias: #00006\r\n\r\n");
    EXPECT_EQ(noDate.text(PanelTemplates::kScanProgramVersionId), "A03.03.2506101730");
    EXPECT_EQ(noDate.text(PanelTemplates::kScanSmcSerialId), "#00042");
    EXPECT_EQ(noDate.text(PanelTemplates::kScanAucBootId), "B");
    in.imageDate = "2506101200";
    const SystemScanReport dated = SystemScanReport::build(in);
    // Setting the image date inserts B02.00. followed by the date, right after the program version
    // and before the SMC block.
    EXPECT_NE(dated.log().find("A03.03.2506101730\r\nB02.00.2506101200\r\n\r\nSMC:"), std::string::npos);
    EXPECT_EQ(dated.text(PanelTemplates::kScanImageDateId), "B02.00.2506101200");
}

} // namespace
