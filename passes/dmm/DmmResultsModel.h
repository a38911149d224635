#pragma once
// What the DMM screens' result lists show, without drawing: for each row and column its text, the
// text's style, the bar and the column's scale, from two DMM parts (the live and reference parts of
// the manual results, or two stages' DMM blocks of the sequences, through a `Source`) and the screen's
// view (live, reference or their difference, and whether bars are drawn).
//
// refresh() takes a copy of both sides and recomputes the scales; the screen calls it when the results
// tell it of a change and when its view changes, so the cells and the bars' scale always come from the
// same copy. Rows follow the operator's wire order at the time they are asked for. Used on one thread
// (the screen's), the store itself is read under its lock.

#include "passes/dmm/DmmCellMath.h"
#include "passes/dmm/DmmList.h"

#include "jobdb/ManualResults.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class WireMap;

class DmmResultsModel {
public:
    struct View {
        std::uint8_t compare = DmmCellMath::Live; // DmmCellMath::CompareView
        std::uint8_t difference = DmmCellMath::AMinusB;
        bool bars = true; // the chart display: each cell shows a bar scaled to its column
        bool operator==(const View&) const = default;
    };
    struct CellLook {
        std::string text;
        DmmCellMath::TextStyle style = DmmCellMath::TextStyle::Plain;
        int bar = 0;           // pixels; 0 none
        bool negative = false; // the value under the bar is below zero
    };

    // Where the two sides come from; copy() runs on the model's thread and reads under the store's lock.
    class Source {
    public:
        virtual ~Source() = default;
        virtual void copy(jobdb::ManualResults::DmmPart& live, jobdb::ManualResults::DmmPart& reference) const = 0;
    };

    // The live and reference DMM parts of the manual results.
    DmmResultsModel(const jobdb::ManualResults& results, const WireMap& order);
    // Any two parts; the source outlives the model.
    DmmResultsModel(const Source& source, const WireMap& order);
    ~DmmResultsModel();
    DmmResultsModel(const DmmResultsModel&) = delete;
    DmmResultsModel& operator=(const DmmResultsModel&) = delete;

    // Copies both sides, takes the view and recomputes every column's scale; true when a scale changed.
    bool refresh(const View& view);
    const View& view() const { return view_; }

    static int rowCount(DmmList list);    // 28 pairs, else the 8 wires
    static int columnCount(DmmList list); // IDC and IAC for the currents, else VDC, VAC, R and C
    // The function of a column: VDC, VAC, RES, CAP, or for the currents IDC, IAC.
    static DmmFunction columnFunction(DmmList list, int column);

    // The reading of a list row (in the wire order) and column in one set of the copy.
    DmmReading reading(jobdb::ManualResults::Set set, DmmList list, int row, int column) const;
    // The largest magnitude shown in a column; FLT_MAX when nothing in it has a value.
    float columnScale(DmmList list, int column) const;
    // Text, style and bar of a cell whose bar may be innerWidth pixels long.
    CellLook look(DmmList list, int row, int column, int innerWidth) const;

private:
    static constexpr int kLists = 4;
    static constexpr int kMaxColumns = 4;

    struct Sides {
        DmmReading live;
        DmmReading reference;
    };

    // The cell of a list row in the current wire order; -1 when the row has none.
    int cellOfRow(DmmList list, int row) const;
    // Both sets' readings of a row and column, the row looked up once.
    Sides sides(DmmList list, int row, int column) const;

    class ManualSource;

    std::unique_ptr<Source> ownSource_;
    const Source& source_;
    const WireMap& order_;
    View view_;
    jobdb::ManualResults::DmmPart live_;
    jobdb::ManualResults::DmmPart reference_;
    std::array<std::array<float, kMaxColumns>, kLists> scales_;
};
