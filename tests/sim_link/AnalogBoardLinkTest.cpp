/*
 * Runs the analog DMM and FDR code against the simulator's analog board over a real COM7
 * pseudo-terminal and checks the default scenario's readings. These are -48 V on the telephone
 * pair, 5.2 nF and 25 MΩ on idle wires, and every function completing on several pairs. A stop
 * must return within half a second, and a calibrated Short trace must show the open end at 100 m.
 * Each test uses the fixture's simulator, link and DMM parts. Helpers wrap one auto-ranged
 * measurement and load the board's factory calibration before FDR work.
 */
#include "AnalogBoardLinkFixture.h"

#include "core/boards/analog/FdrCalibrationStore.h"
#include "core/codecs/DmmFormat.h"

#include <algorithm>
#include <chrono>
#include <thread>

using namespace dmm;

namespace {

constexpr DmmFunction VDC = DmmFunction::Vdc, VAC = DmmFunction::Vac, IDC = DmmFunction::Idc,
                      IAC = DmmFunction::Iac, RES = DmmFunction::Res, CAP = DmmFunction::Cap;

// ok becomes 1 only when a reading came back; otherwise every field stays zero.
struct Measured {
    int ok = 0;
    std::uint16_t value = 0;
    std::uint8_t flags = 0, range = 0;
};

// Auto-ranged, as "All" measures.
Measured measure(AnalogDMM& dmm, TestWorker& w, DmmFunction function, std::uint8_t a, std::uint8_t b) {
    Measured m;
    if (const std::optional<DmmReading> r = dmm.measure(function, a, b, w.worker(), std::nullopt)) {
        m.ok = 1;
        m.value = r->value;
        m.flags = r->flags;
        m.range = r->range;
    }
    return m;
}

std::string text(const Measured& m, DmmFunction function) {
    // Renders value, flags and range as display text, such as "-48" or "25 M".
    return formatDmmValue({m.value, m.flags, m.range, function});
}

// Loads the factory standards from the board, as the start-up does without a file.
void calibrateFromBoard(AnalogBoardLink& t) {
    FdrCalibrationStore store(t.fdr);
    // Reads the calibration over the link, stoppable by the worker's stop event; a failure aborts
    // here, and callers then check HasFailure.
    ASSERT_TRUE(store.readFDRCalibEEPROM(t.blockRead.blockReader(5, &t.worker.stop)));
    store.loadIntoModel();
    // Resets FdrMode as TearDown does.
    FdrMode.set(0, 0);
}

} // namespace

TEST_F(AnalogBoardLink, TelephonePairReadsMinus48Volts) {
    const Measured m = measure(dmm, worker, VDC, 4, 5);
    ASSERT_EQ(m.ok, 1);
    // Auto-ranging settles on range 3 for 48 V.
    EXPECT_EQ(m.range, 3);
    EXPECT_EQ(text(m, VDC), "-48");
    std::uint8_t p, s;
    // The measurement leaves 4-5 selected.
    selection.getPair(p, s);
    EXPECT_EQ(p, 4);
    EXPECT_EQ(s, 5);
}

TEST_F(AnalogBoardLink, IdlePairCapacitanceAndShieldResistance) {
    const Measured cap = measure(dmm, worker, CAP, 1, 2);
    ASSERT_EQ(cap.ok, 1);
    EXPECT_EQ(text(cap, CAP), "5.200 n");
    const Measured res = measure(dmm, worker, RES, 9, 1); // the shield against wire 1
    ASSERT_EQ(res.ok, 1);
    EXPECT_EQ(res.range, 5);
    // 25000 on range 5 shows as +25.000M, three decimals of the displayed unit.
    EXPECT_EQ(res.value, 25000);
    EXPECT_EQ(text(res, RES), "25 M");
    EXPECT_EQ(formatDmmField({res.value, res.flags, res.range, RES}), L"+25.000M\u03A9");
}

TEST_F(AnalogBoardLink, EveryFunctionCompletesOnLiveIdleAndMixedPairs) {
    // A live pair, an idle pair and two pairs that cross them, one using wire 10.
    const std::pair<std::uint8_t, std::uint8_t> pairs[] = {{4, 5}, {3, 6}, {1, 3}, {2, 10}};
    for (const auto& [a, b] : pairs) {
        for (DmmFunction f : {VDC, VAC, RES, CAP, IDC, IAC}) {
            const Measured m = measure(dmm, worker, f, a, b);
            EXPECT_EQ(m.ok, 1) << int(a) << "-" << int(b) << " function " << int(f);
            // kPending must be clear, so no reading is left unfinished.
            EXPECT_FALSE(m.flags & kPending) << int(a) << "-" << int(b) << " function " << int(f);
        }
    }
}

TEST_F(AnalogBoardLink, StopDuringAnyWaitReturnsWithinHalfASecond) {
    using Clock = std::chrono::steady_clock;
    // Into the pair's settling, the CAP select wait, the polls and the later ranges.
    for (int afterMs : {100, 900, 1600, 2900, 4200}) {
        TestWorker w;
        std::atomic<int> result{-1};
        Clock::time_point returned;
        std::thread run([&] {
            const std::uint8_t other = afterMs % 2 ? 7 : 3;
            result = measure(dmm, w, CAP, other, 8).ok;
            returned = Clock::now();
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(afterMs));
        const auto stopped = Clock::now();
        w.stop.set();
        run.join();
        // A measurement that ended before the stop has no stop latency to check.
        if (result == 1) continue; // finished before the stop: nothing to measure
        EXPECT_EQ(result, 0);
        // The time from setting stop to measure returning must stay under 500 ms.
        EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(returned - stopped).count(), 500)
            << "stop after " << afterMs << " ms";
    }
}

TEST_F(AnalogBoardLink, ShortTraceShowsTheOpenEndAt100Metres) {
    calibrateFromBoard(*this);
    ASSERT_FALSE(HasFailure());
    fdr.reset80K();
    ASSERT_EQ(sweep.write(AnalogFDRSweep::kSweep, 4, 5, 1, 1 + 1023 * 4, 4, 10, 5, &worker.stop), 1);
    // Gives the board up to 100 × 30 ms = 3 s to finish the sweep.
    for (int i = 0; i < 100 && fdr.isBusy(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    ASSERT_FALSE(fdr.isBusy());
    fdr.processResults();
    std::size_t n;
    const double* trace = fdr.get80KTrace(n);
    // The search starts at point 1, so point 0 cannot be taken as the peak.
    const auto peak = std::max_element(trace + 1, trace + n) - trace;
    // Distance of trace point p on the Short range: p · VF · c / (2 · 1,024 · step · 20 kHz).
    const double metres = double(peak) * 0.67 * 299792458.0 / (2.0 * 1024 * 4 * 20000.0);
    EXPECT_NEAR(metres, 100.0, 2.5);
    // 100 m is about 328 feet.
    EXPECT_NEAR(metres / 0.3048, 328.0, 8.0);
}

TEST_F(AnalogBoardLink, CapacitanceThroughTheFdr) {
    calibrateFromBoard(*this);
    ASSERT_FALSE(HasFailure());
    // With CapacitanceByDmm at 0, CAP goes through the FDR; TearDown sets it back to 1.
    CapacitanceByDmm.set(0, 0);
    const Measured m = measure(dmm, worker, CAP, 1, 2);
    ASSERT_EQ(m.ok, 1);
    // The FDR path reports on range 1.
    EXPECT_EQ(m.range, 1);
    // 5.2 nF through one byte of resolution per part, read and calibrated through the board's bridge.
    EXPECT_NEAR(m.value, 5200, 60);
}
