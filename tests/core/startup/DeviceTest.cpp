/*
 * Checks the reply tables of the analog, PBX and SMC boards once a Device is built over the comm
 * objects. For each board, all 256 byte codes are looked up. A code in the expected map must give
 * exactly that parser pointer, and any other code must give null. Codes a board accepts but
 * discards all share one parser, taken from the analog table.
 */
#include "core/startup/Device.h"

#include "tests/core/comm/TestLinks.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

using testlinks::kAnalog;
using testlinks::kPbx;

// Every reply code of the catalogue reaches the one feature that takes it; every other code is refused.
TEST(Device, EveryCatalogueCodeReachesExactlyOneParser) {
    SmcComm smc;
    AnalogPbxComm analogPbx;
    // The expected pointers are members of this Device, so the tables checked are the ones filled
    // through it.
    Device device(smc, analogPbx);
    // The parser behind analog code 64 is not a Device member. It is read back here and expected
    // again for PBX codes 36 and 37 and SMC codes 62 and 63, so those codes must share the very
    // same object.
    const ReplyParser* ignored = analogPbx.replies(kAnalog).parser(64);
    ASSERT_NE(ignored, nullptr);

    // table is a reference, so the loop reads the live table held by the comm object, not a copy.
    struct Board {
        const char* name;
        ReplyTable& table;
        std::map<int, const ReplyParser*> expected;
    };
    // Most features take a pair of codes (even and odd). A few take one code only, such as 8
    // (write), 70 and 71 on the analog board, or 64 (powerOff) on the SMC. fdrResult alone takes
    // two pairs, 50/51 and 58/59.
    Board boards[] = {
        {"analog",
         analogPbx.replies(kAnalog),
         {{0, &device.analogIdentity},
          {1, &device.analogIdentity},
          {2, &device.analogBoot},
          {3, &device.analogBoot},
          {6, &device.analogErase},
          {7, &device.analogErase},
          {8, &device.analogWrite},
          {20, &device.wirePairs},
          {21, &device.wirePairs},
          {23, &device.senseLines},
          {18, &device.eeprom},
          {19, &device.eeprom},
          {24, &device.lineBias},
          {25, &device.lineBias},
          {32, &device.nljdConfig},
          {33, &device.nljdConfig},
          {35, &device.nljdResult},
          {44, &device.rfSpectrumConfig},
          {45, &device.rfSpectrumConfig},
          {46, &device.rfSpectrumResult},
          {47, &device.rfSpectrumResult},
          {52, &device.rfLevelConfig},
          {53, &device.rfLevelConfig},
          {55, &device.rfLevelHistory},
          {28, &device.dmm},
          {29, &device.dmm},
          {36, &device.modeSelect},
          {37, &device.modeSelect},
          {40, &device.auxByteA},
          {41, &device.auxByteA},
          {42, &device.auxByteB},
          {43, &device.auxByteB},
          {48, &device.fdrSweep},
          {49, &device.fdrSweep},
          {50, &device.fdrResult},
          {51, &device.fdrResult},
          {58, &device.fdrResult},
          {59, &device.fdrResult},
          {60, &device.pbxReset},
          {61, &device.pbxReset},
          {64, ignored},
          {65, ignored},
          {66, &device.statusBlock5},
          {67, &device.statusBlock5},
          {70, &device.fdrBlock},
          {71, &device.fdrBlockRead},
          {72, &device.dmmCalibration},
          {73, &device.dmmCalibration},
          {74, &device.statusBlock16},
          {75, &device.statusBlock16}}},
        {"PBX",
         analogPbx.replies(kPbx),
         {{0, &device.pbxIdentity},
          {1, &device.pbxIdentity},
          {2, &device.pbxBoot},
          {3, &device.pbxBoot},
          {6, &device.pbxErase},
          {7, &device.pbxErase},
          {8, &device.pbxWrite},
          {17, &device.phoneSystems},
          {20, &device.pbxChannels},
          {21, &device.pbxChannels},
          {22, &device.pbxAudioMode},
          {23, &device.pbxAudioMode},
          {30, &device.pbxFileUpload},
          {34, &device.pbxInfo},
          {35, &device.pbxInfo},
          {36, ignored},
          {37, ignored}}},
        {"SMC",
         smc.replies(0),
         {{0, &device.smcIdentity},
          {1, &device.smcIdentity},
          {2, &device.power},
          {3, &device.power},
          {6, &device.smcErase},
          {7, &device.smcErase},
          {8, &device.smcWrite},
          {21, &device.keys},
          {25, &device.knob},
          {26, &device.audioSource},
          {27, &device.audioSource},
          {28, &device.volume},
          {29, &device.volume},
          {31, &device.smcData},
          {32, &device.backlight},
          {33, &device.backlight},
          {36, &device.smcSetting},
          {37, &device.smcSetting},
          {42, &device.clock},
          {43, &device.clock},
          {56, &device.senseInputs},
          {57, &device.senseInputs},
          {62, ignored},
          {63, ignored},
          {64, &device.powerOff},
          {66, &device.smcSerials},
          {67, &device.smcSerials}}},
    };
    for (Board& b : boards) {
        // Each failure is labelled with the board's name, since the same code numbers recur on
        // every board.
        SCOPED_TRACE(b.name);
        // All 256 codes are tried, not only the listed ones: a listed code must reach its parser,
        // and any unlisted code (for example analog 4) must give nullptr.
        for (int code = 0; code < 256; ++code) {
            const auto it = b.expected.find(code);
            EXPECT_EQ(b.table.parser(static_cast<std::uint8_t>(code)),
                      it == b.expected.end() ? nullptr : it->second)
                << "code " << code;
        }
    }
}

} // namespace
