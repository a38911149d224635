/*
 * Exercises ManualResults, a store holding one Parts set per slot such as Live and Reference,
 * reached only through read and write callbacks. It checks a fresh store's empty markers and
 * record sizes, then per-test copy, swap and reset between slots.
 */
#include "jobdb/ManualResults.h"

#include <gtest/gtest.h>

#include <memory>

using namespace jobdb;
using MR = ManualResults;

TEST(ManualResults, StartsWithNoValuesAndMovesOnePartAtATime) {
    auto store = std::make_unique<MR>();
    store->read(MR::Live, [](const MR::Parts& p) {
        // A fresh store marks DMM cells with status 0x40 while the other families start at status
        // 0.
        EXPECT_EQ(p.dmm.pairs[27][MR::Afom].status, 0x40);
        EXPECT_EQ(p.dmm.shield[7][MR::Cap].status, 0x40);
        EXPECT_EQ(p.dmm.wires[0][MR::Iac].status, 0x40);
        EXPECT_EQ(p.audio.earth[3].status, 0);
        EXPECT_EQ(p.fdr[0].status, 0u);
        EXPECT_EQ(p.rfSpectrum[0].status, 0u);
        // fill() elsewhere writes 512 entries per trace, so each entry is 8 bytes: 2 × 512 × 8 =
        // 8192.
        EXPECT_EQ(sizeof(p.fdr[0].shortTrace) + sizeof(p.fdr[0].longTrace), 8192u);
        EXPECT_EQ(p.rfSpectrum[0].spectrum.size(), 8498u);
    });
    store->write(MR::Live, [](MR::Parts& p) {
        p.audio.pairs[1] = {1, 50, 60};
        p.dmm.wires[2][MR::Idc] = {'V', 3, 1234};
        p.rfLevel[4] = {1, 99};
        p.fdr[5].status = 1;
        p.fdr[5].shortTrace[0] = 2.5;
    });
    store->copyPart(MR::Test::Audio, MR::Live, MR::Reference);
    store->read(MR::Reference, [](const MR::Parts& p) {
        EXPECT_EQ(p.audio.pairs[1].peak, 60);
        EXPECT_EQ(p.rfLevel[4].present, 0); // only the audio part moved
    });
    // swapPart exchanges the DMM part between Live and Reference, so Live gets Reference's
    // still-empty cells back.
    store->swapPart(MR::Test::Dmm);
    store->read(MR::Reference, [](const MR::Parts& p) { EXPECT_EQ(p.dmm.wires[2][MR::Idc].value, 1234); });
    store->read(MR::Live, [](const MR::Parts& p) { EXPECT_EQ(p.dmm.wires[2][MR::Idc].status, 0x40); });
    store->resetPart(MR::Test::Fdr, MR::Live);
    store->read(MR::Live, [](const MR::Parts& p) {
        EXPECT_EQ(p.fdr[5].status, 0u);
        EXPECT_EQ(p.fdr[5].shortTrace[0], 0.0);
        EXPECT_EQ(p.rfLevel[4].level, 99); // other parts untouched
    });
    EXPECT_EQ(&MR::global(), &MR::global());
}
