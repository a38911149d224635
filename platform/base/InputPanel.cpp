/*
 * Keeps the process's one panel state behind a single mutex. Each setter updates under the lock
 * and then calls changed, which copies the listener under the lock and invokes it only after
 * releasing it, so a listener may read the panel back without deadlocking.
 */
#include "platform/base/InputPanel.h"

namespace plat {

InputPanel::InputPanel() = default;

InputPanel& InputPanel::instance() {
    // Function-local static: built on the first call, with thread-safe initialisation.
    static InputPanel panel;
    return panel;
}

bool InputPanel::isShown() const {
    std::lock_guard lock(mutex_);
    return shown_;
}

void InputPanel::show() {
    {
        std::lock_guard lock(mutex_);
        shown_ = true;
    }
    changed();
}

void InputPanel::hide() {
    {
        std::lock_guard lock(mutex_);
        shown_ = false;
    }
    changed();
}

void InputPanel::getPosition(int& left, int& top) const {
    std::lock_guard lock(mutex_);
    left = left_;
    top = top_;
}

void InputPanel::moveTo(int left, int top) {
    {
        std::lock_guard lock(mutex_);
        left_ = left;
        top_ = top;
    }
    changed();
}

void InputPanel::getSize(int& width, int& height) const {
    std::lock_guard lock(mutex_);
    width = width_;
    height = height_;
}

void InputPanel::setSize(int width, int height) {
    {
        std::lock_guard lock(mutex_);
        width_ = width;
        height_ = height;
    }
    changed();
}

InputPanel::Clsid InputPanel::currentInputMethod() const {
    std::lock_guard lock(mutex_);
    return inputMethod_;
}

bool InputPanel::setCurrentInputMethod(const Clsid& clsid) {
    {
        std::lock_guard lock(mutex_);
        // Returning here skips changed, so choosing the current method again notifies no one.
        if (inputMethod_ == clsid) return false;
        inputMethod_ = clsid;
    }
    changed();
    return true;
}

void InputPanel::setChangeListener(std::function<void()> listener) {
    std::lock_guard lock(mutex_);
    listener_ = std::move(listener);
}

void InputPanel::changed() {
    std::function<void()> listener;
    {
        std::lock_guard lock(mutex_);
        // A copy, so that a concurrent setChangeListener cannot replace the function while it
        // runs.
        listener = listener_;
    }
    if (listener) listener();
}

} // namespace plat
