#pragma once
// The one place where a DMM reading becomes a stored result cell and back: the manual results' cells
// (and the job file's flags, range and value columns behind them) and the sequence blocks' cells hold
// a reading's flags, range and raw value; the function is given by the cell's row, which the function
// table (DmmFunction.h) names. A cell without a value holds the no-value mark, which reads back as a
// pending reading.

#include "passes/dmm/DmmList.h"

#include "core/codecs/DmmReading.h"
#include "jobdb/ManualResults.h"
#include "jobdb/ResultCell.h"

class DmmResultCell {
public:
    using Group = jobdb::ManualResults::DmmGroup;
    using Part = jobdb::ManualResults::DmmPart;

    static Group toGroup(const DmmReading& reading);
    static DmmReading fromGroup(const Group& cell, DmmFunction function);
    static jobdb::ResultCell toResultCell(const DmmReading& reading);
    static DmmReading fromResultCell(const jobdb::ResultCell& cell, DmmFunction function);

    // The rows of a list's cells in a part: the natural pair index for the pairs, else wire - 1.
    static int cellCount(DmmList list);
    // The reading stored for a function in a list's cell; a pending reading out of range or where the
    // list holds no such function (a current on a pair, a voltage on a wire).
    static DmmReading read(const Part& part, DmmList list, int cell, DmmFunction function);
    // Stores a reading in its function's row of a list's cell; false where it has no place.
    static bool write(Part& part, DmmList list, int cell, const DmmReading& reading);
};
