#pragma once
// The soft input panel's state: shown or not, where, how large, and which input method is current.
// The GUI layer draws the panel from this state and redraws when told of a change; code below the UI
// only reads and sets it.

#include <array>
#include <cstdint>
#include <functional>
#include <mutex>

namespace plat {

class InputPanel {
public:
    using Clsid = std::array<std::uint8_t, 16>;
    // The device's keyboard panel.
    static constexpr int kDefaultWidth = 240;
    static constexpr int kDefaultHeight = 80;

    InputPanel();
    static InputPanel& instance();

    bool isShown() const;
    void show();
    void hide();
    void getPosition(int& left, int& top) const;
    void moveTo(int left, int top);
    void getSize(int& width, int& height) const;
    void setSize(int width, int height);
    Clsid currentInputMethod() const;
    // False when that method was already current (nothing changed).
    bool setCurrentInputMethod(const Clsid& clsid);

    // Called after every change, outside the panel's lock; the GUI layer redraws from it.
    void setChangeListener(std::function<void()> listener);

private:
    void changed();

    mutable std::mutex mutex_;
    bool shown_ = false;
    int left_ = 0;
    int top_ = 600 - kDefaultHeight;
    int width_ = kDefaultWidth;
    int height_ = kDefaultHeight;
    Clsid inputMethod_{};
    std::function<void()> listener_;
};

} // namespace plat
