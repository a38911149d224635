#pragma once
// The manual audio screen's worker body: listens to the targets of the pair mode (the pairs, or the
// wires against the shield lead 12 or the earth lead 11) one after the other, keeps the highest peak of
// the line audio over the dwell (1 s, or 2.5 s with the "Extended" DMM settling), asks the DMM for its
// DC reading meanwhile when the screen reads DC, stores level and peak in the audio part of the manual
// results (whose notification repaints the screen), repeats while the run is continuous with the knob
// stepping the single pair between passes.
//
// Everything here runs on the screen's worker thread; the screen answers from atomics and reaches its
// windows only by posting.

#include "passes/common/DividedWaits.h"

#include "core/audio/AudioInput.h"
#include "core/boards/analog/AnalogDMM.h"
#include "core/boards/analog/WirePairSelection.h"
#include "core/model/WorkerThread.h"
#include "core/wires/BalancedPairs.h"
#include "core/wires/WireMap.h"
#include "jobdb/ManualResults.h"

#include <cstdint>

class AudioPass {
public:
    // The lists of the screen: the pairs, the wires against the shield lead, against the earth lead.
    enum class List { Pairs = 0, Shield = 1, Earth = 2 };

    class Screen {
    public:
        virtual ~Screen() = default;
        virtual std::uint16_t testPair() const = 0;       // primary << 8 | secondary, one atomic word
        virtual void setTestPair(std::uint16_t pair) = 0; // knob stepping moves it
        virtual std::uint8_t pairsMode() const = 0;       // 0 all pairs, 1 balanced, 2 single
        virtual bool continuousMode() const = 0;
        virtual bool isPairModeReady() const = 0; // DlgManual::isPairModeReady
        virtual bool isAllSelected() const = 0;   // DlgManual::isAllSelected
        virtual bool readsDc() const = 0;         // "Read DC Voltage While Testing"
        virtual void rowStored(List list, int row) = 0; // the row (pairs: in the wire order) of a cell
        virtual void finished() = 0;                    // end of the run: the post-when-finished post
    };
    struct Parts {
        WirePairSelection& selection;
        WireMap& wireMap;
        BalancedPairs& balanced;
        AudioInput& audio;
        AnalogDMM& dmm;
        jobdb::ManualResults& results;
    };

    static constexpr std::uint8_t kAllPairs = 0, kBalancedPairs = 1, kSinglePair = 2;
    static constexpr std::uint32_t kPollMs = 150;
    static constexpr std::uint32_t kDwellMs = 1000;
    static constexpr std::uint32_t kExtendedDwellMs = 2500;
    static constexpr std::uint32_t kAfterPassMs = 300;
    static constexpr std::uint8_t kShieldLead = 12, kEarthLead = 11;

    AudioPass(Screen& screen, WorkerThread& worker, Parts parts);
    void run();

    // The dwell for a DMM settling choice (0 "Default", 1 "Extended").
    static std::uint32_t dwellMs(std::uint8_t settling) { return settling == 1 ? kExtendedDwellMs : kDwellMs; }

private:
    // One pass over the targets: 1 to go on, 0 when stopped or failed.
    int getValues(bool resetPeaks);
    int listenAll(bool resetPeaks);
    int listenBalanced(bool resetPeaks);
    int measurePair(std::uint8_t a, std::uint8_t b, bool resetPeaks);
    // Where a target's cell is kept: its list and index; false when it has none.
    bool cellOf(std::uint8_t a, std::uint8_t b, List& list, int& index) const;
    void store(List list, int index, std::uint8_t peak, bool reset);

    Screen& screen_;
    WorkerThread& worker_;
    DividedWaits waits_;
    Parts parts_;
    std::uint8_t view_ = 0; // the selection's pair mode at the start: 0 pairs, 1 shield, 2 earth
    std::uint8_t lastChoice_ = 0;
};
