#pragma once
// The sequence DMM screen's worker body: parks the analog front end and the speaker, measures, each
// only when the sequence's test-type choice asks for it, DC and AC voltage on the pairs, DC and AC
// current on the wires, then resistance and capacitance on the pairs whose voltages are known to be
// low, and stores every reading in the current stage's DMM block of the live sequence. Everything is
// put back at the end, whatever ended the run.
//
// A pair test's choice is 0 none, 1 the balanced pairs, 2 all pairs; a wire test's 0 none, 1 all wires.
// Resistance and capacitance are measured on a pair only when its stored voltages are both present and
// low (VDC within +-0.1 V, VAC within +-0.15 V); capacitance also needs a resistance that is missing or
// at least 1 MOhm. A voltage that was not meant to be measured on the pair (its test's choice differs
// from the choice of the test being run) counts as 0 V; before the first pair that is measured on such
// an assumed voltage, the screen is asked once per run whether to go on, and a refusal skips every such
// pair. A skipped pair is stored with value 0, range 0 and state 8.
//
// Everything here runs on the screen's worker thread; the screen answers from atomics and reaches its
// windows only by posting.

#include "passes/dmm/DmmList.h"
#include "passes/dmm/DmmPass.h"

#include "core/boards/analog/AnalogDMM.h"
#include "core/boards/analog/AnalogModeSelect.h"
#include "core/boards/analog/WirePairSelection.h"
#include "core/boards/smc/Volume.h"
#include "core/model/ObservableValues.h"
#include "core/model/WorkerThread.h"
#include "core/wires/BalancedPairs.h"
#include "core/wires/WireMap.h"
#include "jobdb/SequenceResults.h"

#include <array>
#include <cstdint>
#include <optional>

class SeqDmmPass {
public:
    // The six test-type choices, as the live sequence keeps them.
    struct Choices {
        std::int32_t vdc = 0, vac = 0, res = 0, cap = 0, idc = 0, iac = 0;
        bool any() const { return vdc || vac || res || cap || idc || iac; }
        bool operator==(const Choices&) const = default;
        static Choices of(const jobdb::SequenceResults& results);
        void storeIn(jobdb::SequenceResults& results) const;
    };
    static constexpr std::int32_t kNone = 0, kBalanced = 1, kAllPairs = 2, kAllWires = 1;

    class Screen {
    public:
        virtual ~Screen() = default;
        virtual int stage() const = 0; // the current stage, fixed for the run
        virtual bool debugOutput() const = 0;
        // The radios of the presets: disabled while the body runs.
        virtual void setPresetsEnabled(bool enabled) = 0;
        // Once per run, before resistance or capacitance reaches a pair whose voltage was never
        // measured: true to go on.
        virtual bool confirmUnmeasuredVoltage() = 0;
        virtual void rowStored(DmmList list, int row) = 0; // the row (in the wire order) of a stored cell
        virtual void finished() = 0;                       // end of the run: the post-when-finished post
    };
    struct Parts {
        AnalogDMM& dmm;
        WirePairSelection& selection;
        WireMap& wireMap;
        BalancedPairs& balanced;
        AnalogModeSelect& modeSelect;
        Volume& volume;
        ObservableByte& pairsMode;   // 0 all pairs, 1 balanced pairs, 2 single pair
        Observable& dmmDataChanged; // told after every stored cell
        jobdb::SequenceResults& results;
    };

    static constexpr std::uint8_t kDmmInputPath = 0x38; // front-end bits 3-5: the DMM's input path
    static constexpr std::uint32_t kModeTries = 5;
    static constexpr std::uint32_t kAfterTestMs = 300;
    static constexpr float kMaxVdc = 0.1f, kMaxVac = 0.15f, kMinOpenOhms = 1.0e6f;

    SeqDmmPass(Screen& screen, WorkerThread& worker, Parts parts);
    void run();

    // What the safety rule sees of one stored voltage or resistance.
    struct RuleValue {
        bool missing = true;
        float value = 0;
        bool assumed = false; // counted as 0 because its test was not meant for the pair
    };
    // A stored cell for the rule: a missing value counts as 0 when its test's choice differs from the
    // choice of the test being run, else it stays missing.
    static RuleValue ruleValue(const DmmReading& stored, std::int32_t storedChoice, std::int32_t runChoice);
    static bool allowsResistance(const RuleValue& vdc, const RuleValue& vac);
    static bool allowsCapacitance(const RuleValue& vdc, const RuleValue& vac, const RuleValue& res);

private:
    bool runTests();
    bool pairTest(DmmFunction step, std::int32_t choice);
    bool wireTest(DmmFunction step);
    // One pair of a pair test; false ends the test (a failed measurement or a stop).
    bool measurePair(DmmFunction step, std::int32_t choice, std::uint8_t a, std::uint8_t b);
    bool checkedBySafetyRule(DmmFunction step, std::int32_t choice, std::uint8_t a, std::uint8_t b);
    std::optional<DmmReading> measure(DmmFunction step, std::uint8_t a, std::uint8_t b);
    void storePair(std::uint8_t a, std::uint8_t b, const DmmReading& reading);
    void storeWire(std::uint8_t wire, const DmmReading& reading);
    DmmReading storedPair(int natural, DmmFunction function) const;
    jobdb::DmmResultBlock& block() const;
    void debugLine(const char* text) const;

    Screen& screen_;
    WorkerThread& worker_;
    DmmPass::Waits waits_;
    Parts parts_;
    Choices choices_;
    int stage_ = 0;
    enum class Consent { NotAsked, Given, Refused } consent_ = Consent::NotAsked;
};
