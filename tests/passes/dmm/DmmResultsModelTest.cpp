// The DMM screen's results without the screen: readings stored as cells and read back, and what each
// list row shows by the view, the wire order and the copy taken at the last refresh.
#include "passes/dmm/DmmResultsModel.h"
#include "passes/dmm/DmmResultCell.h"

#include "core/codecs/DmmCodes.h"
#include "core/wires/WireMap.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <string>

namespace {

using jobdb::ManualResults;
using F = DmmFunction;
using Style = DmmCellMath::TextStyle;
using View = DmmResultsModel::View;

// Writes each reading by list and cell and checks it lands in its function's row. In Pairs, Shield
// and Earth, VDC, VAC, RES and CAP take rows 0 to 3; in Currents, IDC and IAC take rows 0 and 1.
// Reading it back, or going through ResultCell, must return the same reading, though DmmGroup
// orders its fields flags, range, value and ResultCell orders them value, range, flags.
TEST(DmmResultCell, ReadingsGoIntoTheirFunctionsRowAndComeBackWhole) {
    const struct {
        DmmList list;
        int cell;
        DmmReading reading;
        std::size_t row; // where the part holds it
    } cases[] = {
        {DmmList::Pairs, 0, {4800, dmm::kNegative, 3, F::Vdc}, 0},
        {DmmList::Pairs, 27, {25000, 0, 5, F::Res}, 2},
        {DmmList::Currents, 7, {250, dmm::kNegative, 1, F::Iac}, 1},
        {DmmList::Shield, 3, {0, dmm::kMarker, 0, F::Cap}, 3},
        {DmmList::Earth, 1, {9000, 0, 2, F::Vac}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(dmm::nameOf(c.reading.function));
        ManualResults::DmmPart part;
        ASSERT_TRUE(DmmResultCell::write(part, c.list, c.cell, c.reading));
        const auto cell = static_cast<std::size_t>(c.cell);
        const ManualResults::DmmGroup stored = c.list == DmmList::Pairs      ? part.pairs[cell][c.row]
                                               : c.list == DmmList::Currents ? part.wires[cell][c.row]
                                               : c.list == DmmList::Shield   ? part.shield[cell][c.row]
                                                                             : part.earth[cell][c.row];
        EXPECT_EQ(stored, (ManualResults::DmmGroup{c.reading.flags, c.reading.range, c.reading.value}));
        EXPECT_EQ(DmmResultCell::read(part, c.list, c.cell, c.reading.function), c.reading);
        const jobdb::ResultCell block = DmmResultCell::toResultCell(c.reading);
        EXPECT_EQ(block, (jobdb::ResultCell{c.reading.value, c.reading.range, c.reading.flags}));
        EXPECT_EQ(DmmResultCell::fromResultCell(block, c.reading.function), c.reading);
    }
    // Empty cells of either store read as no reading yet.
    EXPECT_EQ(DmmResultCell::fromGroup({}, F::Vdc), DmmReading::pending(F::Vdc));
    EXPECT_EQ(DmmResultCell::fromResultCell({}, F::Res), DmmReading::pending(F::Res));
    // A current has no place among the pair cells, a voltage none among the wires, nothing past the end.
    ManualResults::DmmPart part;
    // Each rejected write leaves the part equal to a default one: IDC into Pairs, VDC into
    // Currents, Shield cell 8 beyond wires 0 to 7, and cell -1.
    EXPECT_FALSE(DmmResultCell::write(part, DmmList::Pairs, 0, {1, 0, 1, F::Idc}));
    EXPECT_FALSE(DmmResultCell::write(part, DmmList::Currents, 0, {1, 0, 1, F::Vdc}));
    EXPECT_FALSE(DmmResultCell::write(part, DmmList::Shield, 8, {1, 0, 1, F::Vdc}));
    EXPECT_FALSE(DmmResultCell::write(part, DmmList::Pairs, -1, {1, 0, 1, F::Vdc}));
    EXPECT_EQ(part, ManualResults::DmmPart{});
}

// The model is declared after results and order, so both exist before it is constructed with them.
struct DmmResultsModelTest : ::testing::Test {
    ManualResults results;
    WireMap order;
    DmmResultsModel model{results, order};

    // Each write goes through the store's write callback and must be accepted by
    // DmmResultCell::write.
    void put(ManualResults::Set set, DmmList list, int cell, const DmmReading& r) {
        results.write(
            set, [&](ManualResults::Parts& p) { EXPECT_TRUE(DmmResultCell::write(p.dmm, list, cell, r)); });
    }
};

// Each case refreshes with a view, then looks at row 0 or 1 of column 0 at a width of 100. Live:
// -48 and 24 give a scale of 48, so 24 draws a bar of 50. A-B: row 0 is -48 - 5 = -53, and row 1,
// having no reference, shows the live 24 with a bar of 24 / 53 of 100, which is 45. |A-B| is 48 -
// 5 = 43. With bars off, the bar is 0 and negative stays false even though the text is negative.
TEST_F(DmmResultsModelTest, TheViewChoosesTheSideAndTheColumnScalesTheBars) {
    put(ManualResults::Live, DmmList::Pairs, 0, {4800, dmm::kNegative, 3, F::Vdc}); // 1-2: -48 V
    put(ManualResults::Live, DmmList::Pairs, 1, {2400, 0, 3, F::Vdc});              // 1-3: 24 V
    put(ManualResults::Reference, DmmList::Pairs, 0, {500, 0, 3, F::Vdc});          // 1-2: 5 V
    const View live{}, reference{DmmCellMath::Reference},
        aMinusB{DmmCellMath::Difference, DmmCellMath::AMinusB},
        magnitude{DmmCellMath::Difference, DmmCellMath::Magnitude}, noBars{DmmCellMath::Live, 0, false};
    const struct {
        const char* name;
        View view;
        int row;
        std::string text;
        int bar; // of 100 pixels
        bool negative;
        float scale;
    } cases[] = {
        {"live", live, 0, "-48", 100, true, 48.0f},
        {"live, half the largest", live, 1, "24", 50, false, 48.0f},
        {"reference", reference, 0, "5", 100, false, 5.0f},
        {"reference never measured", reference, 1, "", 0, false, 5.0f},
        {"A-B", aMinusB, 0, "-53", 100, true, 53.0f},
        {"A-B without a reference: the live value", aMinusB, 1, "24", 45, false, 53.0f},
        {"|A-B|", magnitude, 0, "43", 100, false, 43.0f},
        {"text without bars", noBars, 0, "-48", 0, false, 48.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model.refresh(c.view);
        const DmmResultsModel::CellLook look = model.look(DmmList::Pairs, c.row, 0, 100);
        EXPECT_EQ(look.text, c.text);
        EXPECT_EQ(look.style, Style::Plain);
        EXPECT_EQ(look.bar, c.bar);
        EXPECT_EQ(look.negative, c.negative);
        // The column scale changes with the view, because it comes from the values shown at the
        // last refresh.
        EXPECT_FLOAT_EQ(model.columnScale(DmmList::Pairs, 0), c.scale);
    }
    // Column 1 is VAC, where nothing was written.
    EXPECT_EQ(model.columnScale(DmmList::Pairs, 1), FLT_MAX) << "nothing measured in VAC";
}

TEST_F(DmmResultsModelTest, EachListShowsItsFunctionsInItsColumns) {
    // Pairs has 28 rows, the pairs of 8 wires (8 × 7 / 2); each wire list has 8.
    EXPECT_EQ(DmmResultsModel::columnCount(DmmList::Pairs), 4);
    EXPECT_EQ(DmmResultsModel::columnCount(DmmList::Currents), 2);
    EXPECT_EQ(DmmResultsModel::rowCount(DmmList::Pairs), 28);
    EXPECT_EQ(DmmResultsModel::rowCount(DmmList::Earth), 8);
    constexpr F kLeadColumns[] = {F::Vdc, F::Vac, F::Res, F::Cap};
    for (DmmList list : {DmmList::Pairs, DmmList::Shield, DmmList::Earth})
        for (int column = 0; column < 4; ++column)
            EXPECT_EQ(DmmResultsModel::columnFunction(list, column), kLeadColumns[column]);
    EXPECT_EQ(DmmResultsModel::columnFunction(DmmList::Currents, 0), F::Idc);
    EXPECT_EQ(DmmResultsModel::columnFunction(DmmList::Currents, 1), F::Iac);

    // Currents row 2, column 1 is IAC: 500 on range 1 reads "50 m" and, alone in its column, draws
    // a full bar. A skipped RES cell reads "Active" in bold grey. An over-range CAP cell reads "+
    // + +" in dark green, with no bar and no scale.
    put(ManualResults::Live, DmmList::Currents, 2, {500, 0, 1, F::Iac});          // wire 3: 50 mA
    put(ManualResults::Live, DmmList::Shield, 1, {0, dmm::kMarker, 0, F::Res});   // wire 2: skipped
    put(ManualResults::Live, DmmList::Earth, 0, {0, dmm::kOverRange, 4, F::Cap}); // wire 1: open
    model.refresh(View{});
    const struct {
        DmmList list;
        int row, column;
        std::string text;
        Style style;
    } cases[] = {
        {DmmList::Currents, 2, 1, "50 m", Style::Plain},    {DmmList::Currents, 2, 0, "", Style::Plain},
        {DmmList::Shield, 1, 2, "Active", Style::BoldGrey}, {DmmList::Earth, 0, 3, "+ + +", Style::DarkGreen},
        {DmmList::Pairs, 0, 0, "", Style::Plain},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const DmmResultsModel::CellLook look = model.look(c.list, c.row, c.column, 100);
        EXPECT_EQ(look.text, c.text);
        EXPECT_EQ(look.style, c.style);
    }
    EXPECT_EQ(model.look(DmmList::Currents, 2, 1, 100).bar, 100);
    EXPECT_EQ(model.look(DmmList::Earth, 0, 3, 100).bar, 0);
    EXPECT_EQ(model.columnScale(DmmList::Earth, 3), FLT_MAX) << "an open line has no value to scale by";
}

TEST_F(DmmResultsModelTest, RowsFollowTheWireOrderAndCellsTheCopyOfTheLastRefresh) {
    // Natural pair index 7 is 2-3, and current cell 2 is wire 3.
    put(ManualResults::Live, DmmList::Pairs, 7, {4800, dmm::kNegative, 3, F::Vdc}); // natural pair 2-3
    put(ManualResults::Live, DmmList::Currents, 2, {250, 0, 1, F::Idc});            // wire 3
    model.refresh(View{});
    EXPECT_EQ(model.look(DmmList::Pairs, 7, 0, 100).text, "-48");
    EXPECT_EQ(model.look(DmmList::Currents, 2, 0, 100).text, "25 m");

    // Wire 3 to the first position: its pair with wire 2 is the first row, its current the first too.
    ASSERT_EQ(order.swapPositions(0, 2, 0), 1);
    EXPECT_EQ(model.look(DmmList::Pairs, 0, 0, 100).text, "-48");
    EXPECT_EQ(model.look(DmmList::Currents, 0, 0, 100).text, "25 m");
    EXPECT_EQ(model.look(DmmList::Currents, 2, 0, 100).text, "");

    // A change reaches the rows with the next refresh (the store's notification), not before.
    put(ManualResults::Live, DmmList::Pairs, 7, {2400, 0, 3, F::Vdc});
    EXPECT_EQ(model.look(DmmList::Pairs, 0, 0, 100).text, "-48");
    // Refreshing with the current view takes a new copy, so the cell reads 24 and the VDC column
    // scale drops from 48 to 24.
    model.refresh(model.view());
    EXPECT_EQ(model.look(DmmList::Pairs, 0, 0, 100).text, "24");
    EXPECT_FLOAT_EQ(model.columnScale(DmmList::Pairs, 0), 24.0f);
}

} // namespace
