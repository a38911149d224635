#pragma once
// Process-wide values of the UI shell that the bases read: the dialog id of the side panel shown last
// (event 54 for its observers), and the display option of the compare views (values 0..4, event 5).

#include "core/model/ObservableValues.h"

#include <cstdint>

inline constexpr std::int32_t kCurrentPanelEvent = 54;

ObservableInt& currentPanelValue();
ObservableByte& displayModeValue();
// The screen capture's status colour (a 0x00BBGGRR value, event 30): the title bar's background,
// 0x30080C while no capture reports.
inline constexpr std::int32_t kCaptureStatusDefault = 0x30080C;
ObservableInt& captureStatusValue();
