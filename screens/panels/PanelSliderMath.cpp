/*
 * Converts between side-panel settings and slider thumb positions, clamping positions into range
 * before they become settings. Backlight and frequency run inverted, so a higher setting sits
 * nearer position 0; AC power is inverted inside 129..255. Knob counts become slider steps through
 * knobDelta.
 */
#include "screens/panels/PanelSliderMath.h"

#include <algorithm>

int PanelSliderMath::backlightPosition(std::uint8_t level) {
    return kBacklightMax - level;
}

std::uint8_t PanelSliderMath::backlightLevel(int position) {
    return static_cast<std::uint8_t>(kBacklightMax - std::clamp(position, 0, kBacklightMax));
}

int PanelSliderMath::dcPosition(std::uint8_t level) {
    return level;
}

std::uint8_t PanelSliderMath::dcLevel(int position) {
    return static_cast<std::uint8_t>(std::clamp(position, 0, kDcMax));
}

int PanelSliderMath::acPosition(std::uint8_t level) {
    // Maps level 129 to position 255 and level 255 to position 129; levels below 129 are raised to
    // 129 first.
    return 384 - std::max(level, kAcMinLevel);
}

std::uint8_t PanelSliderMath::acLevel(int position) {
    // Undoes acPosition modulo 256: position 129 gives 128 - 129 = -1, masked to 255; position 255
    // gives -127, masked to 129.
    return static_cast<std::uint8_t>((128 - std::clamp(position, kAcMinPos, kAcMaxPos)) & 0xFF);
}

std::uint8_t PanelSliderMath::sendableAcLevel(std::uint8_t level) {
    return std::max(level, kAcMinLevel);
}

int PanelSliderMath::frequencyPosition(std::uint16_t frequency) {
    return kFreqMax - std::min<int>(frequency, kFreqMax);
}

std::uint16_t PanelSliderMath::frequency(int position) {
    return static_cast<std::uint16_t>(kFreqMax - std::clamp(position, 0, kFreqMax));
}

bool PanelSliderMath::knobDelta(int count, int divisor, int& delta) {
    if (count == 0 || count < -128 || count > 127) return false;
    // With divisor 2, a count of 5 gives 3 (rounded up) and a count of -5 gives -2 (toward zero).
    delta = count > 0 ? (count + divisor - 1) / divisor : count / divisor;
    return true;
}
