#pragma once
// The manual test screens' results: one part per test, each held once as the live set (written by
// the screen's worker, saved to and recalled from the job) and once as the reference set (the
// compare commands). Cells are indexed by the natural pair index; shield and earth cells by wire
// (cell k = wire k+1 against lead 12 or lead 11), wire cells likewise.
//
// Workers write while the UI thread reads: everything is read and written under the store's lock,
// through read() and write(). The store is an Observable: its observers (event 60) are told after a
// change, and the recall of a DMM run tells them after every row (the manual DMM display).

#include "core/model/Observable.h"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>

namespace jobdb {

class ManualResults : public Observable {
public:
    enum Set : int { Live = 0, Reference = 1 };
    enum class Test { Audio, Dmm, Fdr, Nljd, RfLevel, RfSpectrum };

    static constexpr int kPairs = 28;
    static constexpr int kWires = 8;
    static constexpr std::uint8_t kDmmNoValue = 0x40; // '@'

    // Audio: bit 0 of the status = a result is present; level of the last measurement; highest level.
    struct AudioCell {
        std::uint8_t status = 0;
        std::uint8_t level = 0;
        std::uint8_t peak = 0;
        bool operator==(const AudioCell&) const = default;
    };
    struct AudioPart {
        std::array<AudioCell, kPairs> pairs{};
        std::array<AudioCell, kWires> shield{};
        std::array<AudioCell, kWires> earth{};
        bool operator==(const AudioPart&) const = default;
    };

    // One DMM measurement: status (flags, 0x40 = no value), range index, 16-bit raw value.
    struct DmmGroup {
        std::uint8_t status = kDmmNoValue;
        std::uint8_t range = 0;
        std::uint16_t value = 0;
        bool operator==(const DmmGroup&) const = default;
    };
    enum DmmRow : int { Vdc = 0, Vac = 1, Res = 2, Cap = 3, Afom = 4 };
    enum DmmCurrent : int { Idc = 0, Iac = 1 };
    struct DmmPart {
        std::array<std::array<DmmGroup, 5>, kPairs> pairs{};  // VDC, VAC, R, C, AFOM
        std::array<std::array<DmmGroup, 4>, kWires> shield{}; // VDC, VAC, R, C
        std::array<std::array<DmmGroup, 4>, kWires> earth{};
        std::array<std::array<DmmGroup, 2>, kWires> wires{}; // IDC, IAC
        bool operator==(const DmmPart&) const = default;
    };

    // The Short trace, then the Long trace; the two-traces word says the Long trace holds data, the
    // status word (nonzero) that the record holds a trace at all.
    struct FdrRecord {
        std::array<double, 512> shortTrace{};
        std::array<double, 512> longTrace{};
        std::uint32_t twoTraces = 0;
        std::uint32_t status = 0;
        bool operator==(const FdrRecord&) const = default;
    };

    struct NljdHarmonic {
        std::uint8_t status = 0;
        std::uint16_t value = 0; // the last level
        std::uint16_t peak = 0;  // the highest level
        bool operator==(const NljdHarmonic&) const = default;
    };
    struct NljdCell {
        NljdHarmonic second;
        NljdHarmonic third;
        bool operator==(const NljdCell&) const = default;
    };

    struct RfLevelCell {
        std::uint8_t present = 0;
        std::uint8_t level = 0;
        bool operator==(const RfLevelCell&) const = default;
    };

    // One byte per 10 kHz from 30 kHz to 85,000 kHz, and the has-data word.
    struct RfSpectrumRecord {
        std::array<std::uint8_t, 8498> spectrum{};
        std::uint32_t status = 0;
        bool operator==(const RfSpectrumRecord&) const = default;
    };

    struct Parts {
        AudioPart audio;
        DmmPart dmm;
        std::array<FdrRecord, kPairs> fdr{};
        std::array<NljdCell, kPairs> nljd{};
        std::array<RfLevelCell, kPairs> rfLevel{};
        std::array<RfSpectrumRecord, kPairs> rfSpectrum{};
    };

    ManualResults();
    ~ManualResults() override;
    ManualResults(const ManualResults&) = delete;
    ManualResults& operator=(const ManualResults&) = delete;

    // The store of the whole program.
    static ManualResults& global();

    // f(const Parts&) under the lock; whatever f returns. Copy out what must outlive the call.
    template <typename F> decltype(auto) read(Set set, F&& f) const {
        std::lock_guard lock(mutex_);
        return std::forward<F>(f)(std::as_const(*sets_[index(set)]));
    }
    // f(Parts&) under the lock. Nobody is notified: the writer calls notify(0) when it is done.
    template <typename F> decltype(auto) write(Set set, F&& f) {
        std::lock_guard lock(mutex_);
        return std::forward<F>(f)(*sets_[index(set)]);
    }

    // One test's part of a set back to no values (the screens do this before a recall).
    void resetPart(Test test, Set set);
    // One test's part copied from one set to the other, or the two exchanged.
    void copyPart(Test test, Set from, Set to);
    void swapPart(Test test);
    // One test's part of a set into `to` (its other parts untouched), and from `from` back into a set:
    // what a recall keeps to put back when it fails.
    void copyPartOut(Test test, Set set, Parts& to) const;
    void copyPartIn(Test test, const Parts& from, Set set);

private:
    static int index(Set set) { return set == Reference ? 1 : 0; }

    mutable std::mutex mutex_;
    std::array<std::unique_ptr<Parts>, 2> sets_;
};

} // namespace jobdb
