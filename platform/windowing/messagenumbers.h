// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Message numbers and commands of the message model, with the values the tray icon's callback
// protocol was defined with.
inline constexpr unsigned WM_SHOWWINDOW = 24;
inline constexpr unsigned WM_MOUSEMOVE = 512;
inline constexpr unsigned WM_LBUTTONDOWN = 513;
inline constexpr unsigned WM_LBUTTONUP = 514;
inline constexpr unsigned WM_LBUTTONDBLCLK = 515;
inline constexpr unsigned WM_RBUTTONDOWN = 516;
inline constexpr unsigned WM_RBUTTONUP = 517;
inline constexpr unsigned WM_RBUTTONDBLCLK = 518;
inline constexpr unsigned WM_USER = 1024;

// The reason that comes with WM_SHOWWINDOW when a window goes because its owner is minimised.
inline constexpr int SW_PARENTCLOSING = 1;

// Commands of WindowDisplay::showWindowAsync.
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_RESTORE = 9;
