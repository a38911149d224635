/*
 * Text and range values whose setters compare and store under the object's own mutex, then release
 * it before notify(0), so an observer that reads the value back with get() during its update does
 * not wait on that lock.
 */
#include "core/model/ObservableValues.h"

void ObservableString::get(std::string& out) const {
    std::lock_guard lock(mutex_);
    out = value_;
}

std::string ObservableString::get() const {
    std::lock_guard lock(mutex_);
    return value_;
}

int ObservableString::set(const std::string& value, int notifyObservers) {
    {
        std::lock_guard lock(mutex_);
        // Equal text is no change: set("a", 1) twice gives 1, then 0 with no notification.
        if (value_ == value) return 0;
        value_ = value;
    }
    if (notifyObservers) notify(0);
    return 1;
}

int ObservableString::setText(const char* text, int notifyObservers) {
    // Null and empty store alike, so setText(nullptr) on an empty value returns 0.
    return set(text ? std::string(text) : std::string(), notifyObservers);
}

ObservableRange::ObservableRange(std::int32_t minimum, std::int32_t value, std::int32_t maximum,
                                 bool getIsConstant255)
    : min_(minimum), value_(value), max_(maximum), getIsConstant255_(getIsConstant255) {}

std::int32_t ObservableRange::get() const {
    // Such a range reports 255 here, without taking the lock and whatever is stored; getAll still
    // gives the stored value.
    if (getIsConstant255_) return 255;
    std::lock_guard lock(mutex_);
    return value_;
}

void ObservableRange::getAll(std::int32_t* minimum, std::int32_t* value, std::int32_t* maximum) const {
    std::lock_guard lock(mutex_);
    if (minimum) *minimum = min_;
    if (value) *value = value_;
    if (maximum) *maximum = max_;
}

int ObservableRange::setAll(std::int32_t minimum, std::int32_t value, std::int32_t maximum,
                            int notifyObservers) {
    {
        std::lock_guard lock(mutex_);
        if (min_ == minimum && value_ == value && max_ == maximum) return 0;
        min_ = minimum;
        value_ = value;
        max_ = maximum;
    }
    if (notifyObservers) notify(0);
    return 1;
}

int ObservableRange::setValue(std::int32_t value, int notifyObservers) {
    {
        std::lock_guard lock(mutex_);
        if (value_ == value) return 0;
        value_ = value;
    }
    if (notifyObservers) notify(0);
    return 1;
}
