/*
 * Asserts that two SequenceResults hold the same values by reading every block of both through its
 * getters and comparing them with ASSERT_EQ, so the first mismatch returns from this function with
 * the block, pair and stage in the message. Each of the five stages is walked pair by pair over 28
 * pairs for DMM pair cells, audio, RF level, RF spectrum and, where the stage has one, FDR. Then
 * come its 8 wire cells and the antenna. Classify on stage 2 and NLJD on stage 3 are compared
 * last, across all 28 pairs. A caller should check HasFatalFailure, since an ASSERT here does not
 * end the calling test.
 */
#pragma once
// Compares the data of two sequences block by block, for the tests that store and load them.

#include "jobdb/SequenceResults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <tuple>

namespace jobdb::test {

// Every value of every block alike (FDR: the traces the flag says are there).
inline void expectSameData(const SequenceResults& a, const SequenceResults& b) {
    // SCOPED_TRACE puts the stage number on every failure raised inside this stage's loop.
    for (int st = 0; st < 5; ++st) {
        SCOPED_TRACE(testing::Message() << "stage " << st);
        const StageResults& x = a.stageAt(st);
        const StageResults& y = b.stageAt(st);
        for (int p = 0; p < 28; ++p) {
            for (int row = 0; row < 5; ++row) {
                // Each output pair starts at different values (0 against 1), so a getter that
                // writes nothing makes the comparison fail instead of matching two untouched
                // defaults.
                std::uint16_t v1 = 0, v2 = 1;
                std::uint8_t r1 = 0, r2 = 1, s1 = 0, s2 = 1;
                x.getDmm()->getPairCell(p, row, &v1, &r1, &s1);
                y.getDmm()->getPairCell(p, row, &v2, &r2, &s2);
                ASSERT_EQ(std::tie(v1, r1, s1), std::tie(v2, r2, s2)) << "DMM pair " << p << " row " << row;
            }
            std::uint32_t l1 = 0, l2 = 1;
            std::int32_t c1 = 0, c2 = 1;
            x.getAudio()->get(p, &l1, &c1);
            y.getAudio()->get(p, &l2, &c2);
            ASSERT_EQ(std::tie(l1, c1), std::tie(l2, c2)) << "audio " << p;
            std::uint16_t rf1 = 0, rf2 = 1;
            x.getRfLevel()->get(p, &rf1);
            y.getRfLevel()->get(p, &rf2);
            ASSERT_EQ(rf1, rf2) << "RF level " << p;
            auto sp1 = std::make_unique<RfSpectrumResultBlock::Record>();
            auto sp2 = std::make_unique<RfSpectrumResultBlock::Record>();
            std::uint8_t f1 = 0, f2 = 1;
            x.getRfSpectrum()->get(p, &f1, sp1.get());
            y.getRfSpectrum()->get(p, &f2, sp2.get());
            ASSERT_EQ(f1, f2) << "RF spectrum flag " << p;
            // Flag 255 marks a pair with no spectrum. The record bytes are compared only when a
            // spectrum is present, so leftover record contents never cause a mismatch.
            if (f1 != 255) {
                ASSERT_EQ(*sp1, *sp2) << "RF spectrum " << p;
            }
            // block() gives null for a stage without the FDR family. Only stages that carry it are
            // compared, and b's same stage is taken to have it too.
            if (auto* fx = static_cast<const FdrResultBlock*>(x.block(TestFamily::Fdr))) {
                auto r1x = std::make_unique<FdrResultBlock::Record>();
                auto r2x = std::make_unique<FdrResultBlock::Record>();
                fx->get(p, &f1, r1x.get());
                static_cast<const FdrResultBlock*>(y.block(TestFamily::Fdr))->get(p, &f2, r2x.get());
                ASSERT_EQ(f1, f2) << "FDR flag " << p;
                if (f1 != 255) {
                    // Bit value 2 of the flag marks a second trace. For example, flag 3 compares
                    // 8192 bytes and flag 1 compares only the first 4096, so the unused second
                    // half of a one-trace record is ignored.
                    const std::size_t n = (f1 & 2) ? 8192 : 4096;
                    ASSERT_TRUE(std::equal(r1x->begin(), r1x->begin() + n, r2x->begin())) << "FDR " << p;
                }
            }
        }
        // Wire cells are indexed 8 wires by 2 rows, unlike the 28 by 5 pair cells above.
        for (int w = 0; w < 8; ++w)
            for (int row = 0; row < 2; ++row) {
                std::uint16_t v1 = 0, v2 = 1;
                std::uint8_t r1 = 0, r2 = 1, s1 = 0, s2 = 1;
                x.getDmm()->getWireCell(w, row, &v1, &r1, &s1);
                y.getDmm()->getWireCell(w, row, &v2, &r2, &s2);
                ASSERT_EQ(std::tie(v1, r1, s1), std::tie(v2, r2, s2)) << "DMM wire " << w;
            }
        std::uint16_t lo1 = 0, hi1 = 0, lo2 = 1, hi2 = 1;
        x.getRfAntenna()->get(&lo1, &hi1);
        y.getRfAntenna()->get(&lo2, &hi2);
        ASSERT_EQ(std::tie(lo1, hi1), std::tie(lo2, hi2));
    }
    // Classify is read only from stage 2 and NLJD only from stage 3, once per pair, outside the
    // per-stage loop.
    for (int p = 0; p < 28; ++p) {
        // Row 2 is skipped because it is not stored, so a loaded store may differ from the live
        // one there.
        for (int row : {0, 1, 3, 4}) {
            std::uint16_t v1 = 0, v2 = 1;
            std::uint8_t r1 = 0, r2 = 1, s1 = 0, s2 = 1;
            static_cast<const ClassifyResultBlock*>(a.stageAt(2).block(TestFamily::Classify))
                ->getCell(p, row, &v1, &r1, &s1);
            static_cast<const ClassifyResultBlock*>(b.stageAt(2).block(TestFamily::Classify))
                ->getCell(p, row, &v2, &r2, &s2);
            ASSERT_EQ(std::tie(v1, r1, s1), std::tie(v2, r2, s2)) << "classify " << p;
        }
        std::uint8_t p1 = 0, p2 = 1;
        std::uint16_t a1 = 0, a2 = 1, b1 = 0, b2 = 1;
        static_cast<const NljdResultBlock*>(a.stageAt(3).block(TestFamily::Nljd))->get(p, &p1, &a1, &b1);
        static_cast<const NljdResultBlock*>(b.stageAt(3).block(TestFamily::Nljd))->get(p, &p2, &a2, &b2);
        ASSERT_EQ(std::tie(p1, a1, b1), std::tie(p2, a2, b2)) << "NLJD " << p;
    }
}

} // namespace jobdb::test
