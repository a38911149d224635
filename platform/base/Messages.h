#pragma once
// Window message numbers. The system's components talk by these numbers; they keep the device's values.

#include <cstdint>

namespace plat {

inline constexpr std::uint32_t WM_SIZE = 0x0005; // lParam: client width | height << 16
inline constexpr std::uint32_t WM_COMMAND = 0x0111;
inline constexpr std::uint32_t WM_TIMER = 0x0113;
inline constexpr std::uint32_t WM_APP = 0x8000;

// WM_APP + n as the system uses them.
inline constexpr std::uint32_t WM_APP_NOTIFY = WM_APP + 3;    // wParam 0: notify(1) of lParam's observable;
                                                              // 1: signalWaiters(1); 2: worker finished
inline constexpr std::uint32_t WM_APP_KEY = WM_APP + 4;       // front-panel key or tab code
inline constexpr std::uint32_t WM_APP_KNOB = WM_APP + 5;      // knob steps
inline constexpr std::uint32_t WM_APP_PAIR_DONE = WM_APP + 7; // a pair's result stored
inline constexpr std::uint32_t WM_APP_STARTUP = WM_APP + 8;   // start-up progress line
inline constexpr std::uint32_t WM_APP_PENDING = WM_APP + 9;   // run the main window's pending action
inline constexpr std::uint32_t WM_APP_MENU_CLOSED = WM_APP + 11;     // a tab pop-up menu closed
inline constexpr std::uint32_t WM_APP_RUN_MODAL = WM_APP + 12;       // lParam: ModalRequest* to run modally
inline constexpr std::uint32_t WM_APP_SHOW = WM_APP + 14;            // screen or panel id
inline constexpr std::uint32_t WM_APP_PAIR = WM_APP + 15;            // primary << 8 | secondary wire
inline constexpr std::uint32_t WM_APP_SCREEN_CMD = WM_APP + 16;      // command code 0-9 to the current screen
inline constexpr std::uint32_t WM_APP_WIRE_MASK = WM_APP + 17;       // wire mask
inline constexpr std::uint32_t WM_APP_INSTALL_DECODER = WM_APP + 18; // lParam: the decoder choice
inline constexpr std::uint32_t WM_APP_SCREEN_NAME = WM_APP + 19;     // lParam: std::string* to fill
inline constexpr std::uint32_t WM_APP_OPEN_SEQUENCE = WM_APP + 21;   // open a stored sequence as reference
inline constexpr std::uint32_t WM_APP_COPY_SEQUENCE = WM_APP + 22;   // copy the live sequence to reference

} // namespace plat
