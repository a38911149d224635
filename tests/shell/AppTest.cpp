// The application's colours from the registry and its launch number.

#include "tests/ui/UiTestSupport.h"

#include "shell/App.h"
#include "shell/LaunchSignal.h"

#include "core/util/RegistryHelpers.h"

#include "platform/base/Registry.h"
#include "platform/gui/SystemColors.h"

#include <filesystem>

namespace {

// Each test gets its own registry database, made current for the process, so colour reads see only
// the keys the test writes.
class AppColours : public guitest::GuiTest {
protected:
    void SetUp() override {
        guitest::GuiTest::SetUp();
        // The process id in the folder name keeps test processes that run side by side from
        // sharing one registry file.
        dir = std::filesystem::temp_directory_path() / ("vorne-app-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        registry = std::make_shared<plat::Registry>();
        ASSERT_EQ(registry->open(dir / "registry.db"), plat::ERROR_SUCCESS);
        plat::Registry::setCurrent(registry);
    }
    void TearDown() override {
        // The registry is unset before it is closed, and SystemColors::restore undoes every
        // setSysColors call, so later tests start from the untouched system colours.
        plat::Registry::setCurrent(nullptr);
        registry->close();
        std::filesystem::remove_all(dir);
        plat::SystemColors::restore();
        guitest::GuiTest::TearDown();
    }
    std::filesystem::path dir;
    std::shared_ptr<plat::Registry> registry;
};

} // namespace

TEST_F(AppColours, WithoutTheKeyTheDefaultsApplyAndTheFactorySetDiffersInThreeEntries) {
    App app;
    app.loadColors();
    EXPECT_EQ(app.colors(), App::kDefaultColors);
    App::setSysColors(app.colors());
    EXPECT_EQ(plat::SystemColors::get(plat::SystemColors::Menu), 0x759698u);      // entry 19
    EXPECT_EQ(plat::SystemColors::get(plat::SystemColors::Scrollbar), 0x201000u); // entry 21
    std::vector<int> differ;
    for (int i = 0; i < App::kColorCount; ++i)
        if (App::kDefaultColors[static_cast<std::size_t>(i)] !=
            App::kFactoryColors[static_cast<std::size_t>(i)])
            differ.push_back(i);
    // The default and factory sets differ only at indices 11, 19 and 21; the factory Scrollbar
    // colour then reads 0xE0E0E0.
    EXPECT_EQ(differ, (std::vector<int>{11, 19, 21}));
    App::setSysColors(App::kFactoryColors);
    EXPECT_EQ(plat::SystemColors::get(plat::SystemColors::Scrollbar), 0xE0E0E0u);
}

TEST_F(AppColours, ALoneC5ChangesOnlyEntryFiveWhichIsElementTen) {
    ASSERT_EQ(core::regWriteDword(plat::HKEY_LOCAL_MACHINE, App::kColorsKey, "C5", 0x123456), 1);
    // C6 is stored as a string, so the loader skips it and entry 6 keeps its default; only the
    // DWORD C5 is taken.
    ASSERT_EQ(core::regWriteString(plat::HKEY_LOCAL_MACHINE, App::kColorsKey, "C6", "not a number"), 1);
    App app;
    app.loadColors();
    auto expected = App::kDefaultColors;
    expected[5] = 0x123456;
    EXPECT_EQ(app.colors(), expected); // the string C6 keeps its default
    App::setSysColors(app.colors());
    EXPECT_EQ(plat::SystemColors::get(plat::SystemColors::ActiveBorder), 0x123456u);
    // Entry 5 of the colour set drives system colour 10, marked with kSysColorFlag.
    EXPECT_EQ(App::kElements[5], 10u | App::kSysColorFlag);
}

TEST(LaunchNumber, ReadsDigitsUpToTheFirstOther) {
    const std::pair<const char*, unsigned> cases[] = {
        {"12abc", 12},     {"", 0},   {"abc", 0}, {"0", 0}, {"4294967295", 4294967295u},
        {"4294967296", 0}, {"7 9", 7}};
    for (const auto& [text, number] : cases)
        EXPECT_EQ(LaunchSignal::parse(text), number) << text;
    const unsigned before = LaunchSignal::signalCount();
    // A launch number of 0 is not counted; 12 raises the count by one and is kept as the last
    // signalled.
    LaunchSignal::signalStarted(0);
    EXPECT_EQ(LaunchSignal::signalCount(), before);
    LaunchSignal::signalStarted(12);
    EXPECT_EQ(LaunchSignal::signalCount(), before + 1);
    EXPECT_EQ(LaunchSignal::lastSignalled(), 12u);
}
