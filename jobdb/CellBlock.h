#pragma once
// A result block over its cell arrays: the copy, reset and emptiness that every family's block shares
// come from here; the family's block adds only its getters and setters. A cell (the innermost element
// of an array) says whether it holds a value (holdsValue()) and is reset to its default, or by its own
// reset() where a reset keeps part of it (the NLJD power byte, the FDR traces).
//
// The cells live on the heap: the record blocks hold a quarter of a megabyte each.

#include "jobdb/DualLock.h"
#include "jobdb/ResultBlock.h"

#include <memory>
#include <tuple>
#include <type_traits>

namespace jobdb {

namespace CellArrays {

template <typename T> bool holdsValue(const T& cells) {
    if constexpr (requires {
                      cells.begin();
                      cells.end();
                  }) {
        for (const auto& c : cells)
            if (holdsValue(c)) return true;
        return false;
    } else {
        return cells.holdsValue();
    }
}

template <typename T> void reset(T& cells) {
    if constexpr (requires {
                      cells.begin();
                      cells.end();
                  }) {
        for (auto& c : cells)
            reset(c);
    } else if constexpr (requires { cells.reset(); }) {
        cells.reset();
    } else {
        cells = T{};
    }
}

template <typename T> void renew(T& cells) {
    if constexpr (requires {
                      cells.begin();
                      cells.end();
                  }) {
        for (auto& c : cells)
            renew(c);
    } else {
        cells = T{};
    }
}

} // namespace CellArrays

template <typename... Arrays> class CellBlock : public ResultBlock {
public:
    CellBlock(int stage, SequenceResults* owner)
        : ResultBlock(stage, owner), cells_(std::make_unique<std::tuple<Arrays...>>()) {}

    void copyDataLocked(ResultBlock& other) const override {
        if (auto* o = dynamic_cast<CellBlock*>(&other); o && o != this) *o->cells_ = *cells_;
    }
    void resetDataLocked() override {
        std::apply([](auto&... a) { (CellArrays::reset(a), ...); }, *cells_);
    }
    void renewDataLocked() override {
        std::apply([](auto&... a) { (CellArrays::renew(a), ...); }, *cells_);
    }
    bool holdsNoValueLocked() const override {
        return !std::apply([](const auto&... a) { return (CellArrays::holdsValue(a) || ...); }, *cells_);
    }

protected:
    template <std::size_t I = 0> auto& cells() { return std::get<I>(*cells_); }
    template <std::size_t I = 0> const auto& cells() const { return std::get<I>(*cells_); }

    // Copies the data into another block of the same kind; its flags are not touched and nobody is
    // notified.
    void copyCellsTo(CellBlock& other) const {
        if (&other == this) return;
        DualLock lock(mutex(), other.mutex());
        copyDataLocked(other);
    }

private:
    const std::unique_ptr<std::tuple<Arrays...>> cells_;
};

} // namespace jobdb
