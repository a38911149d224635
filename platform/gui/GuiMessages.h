#pragma once
// Window messages, notification codes and styles of the windowing layer. They keep the device's values.

#include "platform/base/Messages.h"

#include <cstdint>

namespace plat {

inline constexpr std::uint32_t WM_NOTIFY = 0x004E;
inline constexpr std::uint32_t WM_CHAR = 0x0102; // wParam: the character
inline constexpr std::uint32_t WM_LBUTTONDBLCLK = 0x0203;
inline constexpr std::uint32_t WM_INITDIALOG = 0x0110;
inline constexpr std::uint32_t WM_HSCROLL = 0x0114;
inline constexpr std::uint32_t WM_VSCROLL = 0x0115;

inline constexpr std::uint32_t WM_APP_COLOR_QUERY = WM_APP + 2;  // child -> dialog: colour question
inline constexpr std::uint32_t WM_APP_PAIR_REQUEST = WM_APP + 6; // first wire << 16 | second wire
inline constexpr std::uint32_t WM_APP_POPUP_CLOSED = WM_APP + 10;

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;

// WM_COMMAND notification codes (high word of wParam).
inline constexpr int BN_CLICKED = 0;
inline constexpr int CBN_SELCHANGE = 1;
inline constexpr int EN_CHANGE = 0x0300;
inline constexpr int EN_RETURN = 0x0F01; // the layer's own: Enter pressed in a single-line edit box
// WM_NOTIFY codes carried in wParam's high word by this layer.
inline constexpr int NM_CLICK = -2;
inline constexpr int NM_DBLCLK = -3;
inline constexpr int LVN_ITEMCHANGED = -101;
inline constexpr int MCN_SELECT = -746;
inline constexpr int DTN_DATETIMECHANGE = -759;
inline constexpr int TVN_SELCHANGED = -402;
inline constexpr int TVN_ENDDRAG = -499; // the layer's own: a drop onto another item
// Scroll codes of WM_HSCROLL / WM_VSCROLL.
inline constexpr int SB_LINELEFT = 0;
inline constexpr int SB_LINERIGHT = 1;
inline constexpr int SB_PAGELEFT = 2;
inline constexpr int SB_PAGERIGHT = 3;
inline constexpr int SB_THUMBPOSITION = 4;
inline constexpr int SB_THUMBTRACK = 5;
inline constexpr int SB_LEFT = 6;
inline constexpr int SB_RIGHT = 7;
inline constexpr int SB_ENDSCROLL = 8;

// Window styles.
inline constexpr std::uint32_t WS_CHILD = 0x40000000;
inline constexpr std::uint32_t WS_VISIBLE = 0x10000000;
inline constexpr std::uint32_t WS_DISABLED = 0x08000000;
inline constexpr std::uint32_t WS_BORDER = 0x00800000;
inline constexpr std::uint32_t WS_DLGFRAME = 0x00400000;
inline constexpr std::uint32_t WS_VSCROLL = 0x00200000;
inline constexpr std::uint32_t WS_GROUP = 0x00020000;
inline constexpr std::uint32_t WS_TABSTOP = 0x00010000;
inline constexpr std::uint32_t DS_CENTER = 0x0800;
// Button styles (low nibble is the type).
inline constexpr std::uint32_t BS_PUSHBUTTON = 0x0;
inline constexpr std::uint32_t BS_DEFPUSHBUTTON = 0x1;
inline constexpr std::uint32_t BS_AUTOCHECKBOX = 0x3;
inline constexpr std::uint32_t BS_AUTORADIOBUTTON = 0x9;
inline constexpr std::uint32_t BS_OWNERDRAW = 0xB;
inline constexpr std::uint32_t BS_TYPEMASK = 0xF;
// Static styles.
inline constexpr std::uint32_t SS_LEFT = 0x0;
inline constexpr std::uint32_t SS_CENTER = 0x1;
inline constexpr std::uint32_t SS_RIGHT = 0x2;
inline constexpr std::uint32_t SS_BITMAP = 0xE;
inline constexpr std::uint32_t SS_TYPEMASK = 0x1F;
inline constexpr std::uint32_t SS_CENTERIMAGE = 0x200;
// Edit styles.
inline constexpr std::uint32_t ES_MULTILINE = 0x0004;
inline constexpr std::uint32_t ES_READONLY = 0x0800;
inline constexpr std::uint32_t ES_WANTRETURN = 0x1000;
inline constexpr std::uint32_t ES_NUMBER = 0x2000; // digits only
// List view styles.
inline constexpr std::uint32_t LVS_REPORT = 0x0001;
inline constexpr std::uint32_t LVS_OWNERDRAWFIXED = 0x0400;
inline constexpr std::uint32_t LVS_EX_GRIDLINES = 0x0001;
inline constexpr std::uint32_t LVS_EX_FULLROWSELECT = 0x0020;
// The item styles the dialog tables use most: a shown child, a push button, left and centred text.
inline constexpr std::uint32_t kItemVisible = WS_CHILD | WS_VISIBLE;
inline constexpr std::uint32_t kItemPushButton = kItemVisible | WS_TABSTOP | BS_PUSHBUTTON;
inline constexpr std::uint32_t kItemLeftText = kItemVisible | SS_LEFT;
inline constexpr std::uint32_t kItemCentredText = kItemVisible | SS_CENTER;
// Slider styles.
inline constexpr std::uint32_t TBS_VERT = 0x0002;

// DrawText formats.
inline constexpr unsigned DT_LEFT = 0x0;
inline constexpr unsigned DT_CENTER = 0x1;
inline constexpr unsigned DT_RIGHT = 0x2;
inline constexpr unsigned DT_VCENTER = 0x4;
inline constexpr unsigned DT_BOTTOM = 0x8;
inline constexpr unsigned DT_WORDBREAK = 0x10;
inline constexpr unsigned DT_SINGLELINE = 0x20;
inline constexpr unsigned DT_NOCLIP = 0x100;

// SetWindowPos flags.
inline constexpr unsigned SWP_NOSIZE = 0x1;
inline constexpr unsigned SWP_NOMOVE = 0x2;
inline constexpr unsigned SWP_NOZORDER = 0x4;
inline constexpr unsigned SWP_NOREDRAW = 0x8;
inline constexpr unsigned SWP_NOACTIVATE = 0x10;
inline constexpr unsigned SWP_SHOWWINDOW = 0x40;

// Owner-draw item states.
inline constexpr unsigned ODS_SELECTED = 0x1;
inline constexpr unsigned ODS_GRAYED = 0x2;
inline constexpr unsigned ODS_DISABLED = 0x4;
inline constexpr unsigned ODS_FOCUS = 0x10;

constexpr std::uintptr_t makeWParam(int low, int high) {
    return (static_cast<std::uintptr_t>(low) & 0xFFFF) | ((static_cast<std::uintptr_t>(high) & 0xFFFF) << 16);
}
constexpr int loWord(std::uintptr_t w) {
    return static_cast<int>(w & 0xFFFF);
}
constexpr int hiWordSigned(std::uintptr_t w) {
    return static_cast<std::int16_t>((w >> 16) & 0xFFFF);
}

} // namespace plat
