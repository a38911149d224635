/*
 * Keeps the live and reference results of every manual test as two heap-allocated Parts, and moves
 * one test's part at a time between them, a blank Parts, or a caller's Parts, always under the
 * store's mutex. onPart maps a Test to the matching member of two Parts objects and runs a
 * function on that pair, so each operation touches one test only. None of these functions notifies
 * observers.
 */
#include "jobdb/ManualResults.h"

namespace jobdb {

namespace {

// The switch has no default, so a value outside the six tests calls nothing. a and b may differ in
// constness.
template <typename A, typename B, typename F> void onPart(ManualResults::Test test, A& a, B& b, F&& f) {
    switch (test) {
    case ManualResults::Test::Audio:
        f(a.audio, b.audio);
        break;
    case ManualResults::Test::Dmm:
        f(a.dmm, b.dmm);
        break;
    case ManualResults::Test::Fdr:
        f(a.fdr, b.fdr);
        break;
    case ManualResults::Test::Nljd:
        f(a.nljd, b.nljd);
        break;
    case ManualResults::Test::RfLevel:
        f(a.rfLevel, b.rfLevel);
        break;
    case ManualResults::Test::RfSpectrum:
        f(a.rfSpectrum, b.rfSpectrum);
        break;
    }
}

} // namespace

// A Parts holds 28 FDR records of 1024 doubles and 28 spectra of 8498 bytes, over 450 kB, so each
// set lives on the heap.
ManualResults::ManualResults() : sets_{std::make_unique<Parts>(), std::make_unique<Parts>()} {}

ManualResults::~ManualResults() = default;

ManualResults& ManualResults::global() {
    static ManualResults store;
    return store;
}

void ManualResults::resetPart(Test test, Set set) {
    // A fresh set holds the no-value marks of every part; its storage is only read.
    static const std::unique_ptr<Parts> blank = std::make_unique<Parts>();
    std::lock_guard lock(mutex_);
    // Only the blank's member for this test is copied, so the other tests' parts in the set keep
    // their values.
    onPart(test, *sets_[index(set)], *blank, [](auto& mine, const auto& fresh) { mine = fresh; });
}

void ManualResults::copyPart(Test test, Set from, Set to) {
    if (from == to) return;
    std::lock_guard lock(mutex_);
    onPart(test, *sets_[index(to)], *sets_[index(from)], [](auto& dst, const auto& src) { dst = src; });
}

void ManualResults::swapPart(Test test) {
    std::lock_guard lock(mutex_);
    // Exchanges set 0 (live) with set 1 (reference) for this test in place.
    onPart(test, *sets_[0], *sets_[1], [](auto& a, auto& b) { std::swap(a, b); });
}

void ManualResults::copyPartOut(Test test, Set set, Parts& to) const {
    std::lock_guard lock(mutex_);
    onPart(test, to, std::as_const(*sets_[index(set)]), [](auto& dst, const auto& src) { dst = src; });
}

void ManualResults::copyPartIn(Test test, const Parts& from, Set set) {
    std::lock_guard lock(mutex_);
    onPart(test, *sets_[index(set)], from, [](auto& dst, const auto& src) { dst = src; });
}

} // namespace jobdb
