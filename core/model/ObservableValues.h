#pragma once
// Typed observable values. The setter rule: when the new value equals the stored one nothing is
// stored, nobody is notified and the result is 0; otherwise the value is stored, notify(0) is called
// when asked, and the result is 1. Scalars are atomics; the text and the range take a lock.
//
// A scalar may sit on another observable base than Observable (a board feature that is one byte), so
// the value and the base's notifications are one object for its observers.

#include "core/model/Observable.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <utility>

template <typename T, class Base = Observable> class ObservableScalar : public Base {
public:
    explicit ObservableScalar(T initial = T{}) : value_(initial) {}
    // The initial value, then the base's own constructor arguments.
    template <typename First, typename... Rest>
    ObservableScalar(T initial, First&& first, Rest&&... rest)
        : Base(std::forward<First>(first), std::forward<Rest>(rest)...), value_(initial) {}
    virtual T get() const { return value_.load(); }
    virtual int set(T value, int notifyObservers) {
        if (value_.exchange(value) == value) return 0;
        if (notifyObservers) this->notify(0);
        return 1;
    }
    // Replaces the value by f(value) as one step, so writers on two threads never lose each other's
    // change (a read, then a set, could). Returns the new value.
    template <typename F> T modify(F f, int notifyObservers) {
        T old = value_.load();
        T next = f(old);
        while (!value_.compare_exchange_weak(old, next))
            next = f(old);
        if (next != old && notifyObservers) this->notify(0);
        return next;
    }

private:
    std::atomic<T> value_;
};

using ObservableByte = ObservableScalar<std::uint8_t>;
using ObservableInt = ObservableScalar<std::int32_t>;
// Exact comparison, as stored.
using ObservableDouble = ObservableScalar<double>;

class ObservableString : public Observable {
public:
    explicit ObservableString(std::string initial = {}) : value_(std::move(initial)) {}
    void get(std::string& out) const;
    std::string get() const;
    virtual int set(const std::string& value, int notifyObservers);
    // A null text means the empty text.
    int setText(const char* text, int notifyObservers);

private:
    mutable std::mutex mutex_;
    std::string value_;
};

// Minimum, value and maximum under one lock. setValue does not clamp to the limits.
class ObservableRange : public Observable {
public:
    ObservableRange(std::int32_t minimum, std::int32_t value, std::int32_t maximum,
                    bool getIsConstant255 = false);

    // The RF frequency range in kHz: 30, 42510, 85000.
    static constexpr std::int32_t kRfMin = 30, kRfValue = 42510, kRfMax = 85000;
    // An RF spectrum view window of 1,024 points: 41999, 42510, 43022.
    static constexpr std::int32_t kViewMin = 41999, kViewValue = 42510, kViewMax = 43022;
    // A level setting: 0, 127, 255; its get() gives the constant 255.
    static constexpr std::int32_t kLevelMin = 0, kLevelValue = 127, kLevelMax = 255;

    virtual std::int32_t get() const;
    void getAll(std::int32_t* minimum, std::int32_t* value, std::int32_t* maximum) const;
    int setAll(std::int32_t minimum, std::int32_t value, std::int32_t maximum, int notifyObservers);
    int setValue(std::int32_t value, int notifyObservers);

private:
    mutable std::mutex mutex_;
    std::int32_t min_, value_, max_;
    const bool getIsConstant255_;
};
