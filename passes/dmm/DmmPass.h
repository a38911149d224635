#pragma once
// The manual DMM screen's worker body: parks the analog front end and the speaker, measures the
// chosen functions over the targets of the pair mode pass after pass, stores each reading in the DMM
// part of the manual results (whose notification repaints the screen) and tells the screen which row
// it stored, steps the single pair by the run adjustment (keys and knob) between passes, and puts
// everything back at the end.
//
// Everything here runs on the screen's worker thread; the screen answers from atomics and reaches its
// windows only by posting.

#include "passes/common/DividedWaits.h"
#include "passes/dmm/DmmList.h"

#include "core/boards/analog/AnalogDMM.h"
#include "core/boards/analog/AnalogModeSelect.h"
#include "core/boards/analog/WirePairSelection.h"
#include "core/boards/smc/Volume.h"
#include "core/model/WorkerThread.h"
#include "core/wires/BalancedPairs.h"
#include "core/wires/WireMap.h"
#include "jobdb/ManualResults.h"

#include <cstdint>
#include <optional>

class DmmPass {
public:
    // The run's test code (the data of the screen's Tests items): a function's number (DmmFunction)
    // measures that function alone on the operator's range; kAll measures the six, each auto-ranged,
    // with the voltage check before resistance and capacitance; kCalibration keeps the front end parked
    // while the board calibrates itself.
    static constexpr std::uint8_t kCalibration = 6;
    static constexpr std::uint8_t kAll = 7;
    static constexpr std::uint8_t testOf(DmmFunction function) { return static_cast<std::uint8_t>(function); }
    // The function a test code measures alone; Other for All and the calibration.
    static constexpr DmmFunction functionOfTest(std::uint8_t code) {
        return code < dmm::kFunctionCount ? static_cast<DmmFunction>(code) : DmmFunction::Other;
    }

    // What the run reads from its screen and tells it; every call comes on the worker thread, so the
    // screen answers from atomics and reaches its windows only by posting.
    class Screen {
    public:
        virtual ~Screen() = default;
        virtual std::uint8_t testCode() const = 0;        // fixed for the run (a change restarts it)
        virtual std::uint8_t rangeCode() const = 0;       // read before every measurement (0 for All)
        virtual std::uint16_t testPair() const = 0;       // primary << 8 | secondary, one atomic word
        virtual void setTestPair(std::uint16_t pair) = 0; // knob stepping moves it
        virtual std::uint8_t pairsMode() const = 0;       // 0 all pairs, 1 balanced, 2 single
        virtual bool continuousMode() const = 0;
        virtual bool isPairModeReady() const = 0; // DlgManual::isPairModeReady
        virtual bool isAllSelected() const = 0;   // DlgManual::isAllSelected
        virtual bool debugOutput() const = 0;
        virtual void rowStored(DmmList list, int row) = 0; // the row (in the wire order) of a stored cell
        virtual void finished() = 0;                       // end of the run: the post-when-finished post
    };
    // The instrument parts the run uses (Device::instance() in the program, the same types in tests).
    struct Parts {
        AnalogDMM& dmm;
        WirePairSelection& selection;
        WireMap& wireMap;
        BalancedPairs& balanced;
        AnalogModeSelect& modeSelect;
        Volume& volume;
        jobdb::ManualResults& results;
    };

    // Pairs mode values (the "Pairs" choice of the display options).
    static constexpr std::uint8_t kAllPairs = 0;
    static constexpr std::uint8_t kBalancedPairs = 1;
    static constexpr std::uint8_t kSinglePair = 2;

    static constexpr std::uint8_t kDmmInputPath = 56; // front-end bits 3-5: the DMM's input path
    static constexpr std::uint32_t kModeTries = 5;
    static constexpr std::uint32_t kAfterFunctionMs = 300;
    static constexpr std::uint32_t kNoCurrentWireMs = 200;
    static constexpr std::uint32_t kCalibrationPollMs = 100;

    DmmPass(Screen& screen, WorkerThread& worker, Parts parts);
    // The whole worker body: front end and speaker noted and parked, passes, knob stepping, cells
    // stored and announced, everything put back, `finished()` unless calibrating.
    void run();

    // Divides every wait of the run and of its measurements (pair settling, polls, pauses) by n, at
    // least 1 ms each; 1 in the program. Tests and demonstrations on the simulator, whose board answers
    // at once, use it to run an "All" pass in seconds instead of minutes.
    static void setWaitDivisor(std::uint32_t n);
    static std::uint32_t waitDivisor();

    // The worker's stop check with the waits divided (the sequence DMM pass waits the same way).
    using Waits = DividedWaits;

private:

    enum class Outcome { Done, Restart, End }; // a step went through, the pass starts again, the run ends

    bool parkFrontEnd(std::uint8_t test, std::uint8_t view) const;
    Outcome runPass();
    Outcome measureFunction(DmmFunction step);
    Outcome measureCurrent(DmmFunction step);
    // One target of a voltage, resistance or capacitance step, with the "All" voltage check.
    bool measurePairTarget(DmmFunction step, std::uint8_t a, std::uint8_t b, bool checkVoltage);
    bool measureWire(DmmFunction step, std::uint8_t wire);
    std::optional<DmmReading> measure(DmmFunction step, std::uint8_t a, std::uint8_t b);
    // Poll before a target: End on a stop, Restart when the pairs choice changed in the pairs view.
    Outcome poll();
    bool stepKnob();

    void storePairCell(std::uint8_t a, std::uint8_t b, const DmmReading& reading);
    void storeWireCell(std::uint8_t wire, const DmmReading& reading);
    void store(DmmList list, int cell, const DmmReading& reading);
    DmmReading storedPairCell(std::uint8_t a, std::uint8_t b, DmmFunction function) const;
    void debugLine(const char* text) const;

    Screen& screen_;
    WorkerThread& worker_;
    Waits waits_;
    Parts parts_;
    std::uint8_t test_ = testOf(DmmFunction::Vdc);
    std::uint8_t view_ = 0;       // pair mode of the selection: 0 pairs, 1 shield, 2 earth
    std::uint8_t passChoice_ = 0; // the pairs choice the pass began with
};
