#pragma once
// What the FDR trace plot and its pair list show, without widgets: a copy of the live and reference
// FDR records taken on each results notification, the traces of a pair without a pair slot, and from
// them the traces to draw for a view (which record, which range, in which area, in which colour) and
// whether a pair list row holds data.

#include "jobdb/ManualResults.h"

#include <array>
#include <cstdint>
#include <vector>

class FdrPlotModel {
public:
    using Record = jobdb::ManualResults::FdrRecord;
    using Records = std::array<Record, jobdb::ManualResults::kPairs>;
    static constexpr std::uint32_t kOtherPairColour = 0x808080; // 0x00BBGGRR
    static constexpr std::uint32_t kCurrentPairColour = 0x0000C0;

    enum class Area { Live, Reference, Overview }; // the trace area (upper half in Difference), ...
    struct View {
        int compareView = 0; // 0 live, 1 reference, 2 difference
        int range = 0;       // 0 Short, 1 Long
        int currentSlot = -1; // the current pair's slot; -1 none
        bool testRunning = false;
        std::array<bool, jobdb::ManualResults::kPairs> shown{};
    };
    struct Trace {
        const std::array<double, 512>* values = nullptr;
        Area area = Area::Live;
        bool whole = false; // positions 0-255 (the overview), else the window
        std::uint32_t colour = kOtherPairColour;
    };

    // Copies the FDR records of both sets.
    void take(const jobdb::ManualResults& results);
    // Copies two sets of records (the sequence screen's A and B).
    void take(const Records& live, const Records& reference) {
        live_ = live;
        reference_ = reference;
    }
    void setPairless(const Record& record) { pairless_ = record; }
    void clearPairless() { pairless_ = Record{}; }
    const Record& pairless() const { return pairless_; }
    const Records& live() const { return live_; }
    const Records& reference() const { return reference_; }

    // The traces in drawing order: the other shown pairs (not while a test runs), then the current pair.
    std::vector<Trace> traces(const View& view) const;
    // A pair list row's slot holds data in the compare view shown.
    bool hasData(int slot, int compareView) const;

private:
    static const std::array<double, 512>* traceOf(const Record& r, int range);

    Records live_{};
    Records reference_{};
    Record pairless_{};
};
