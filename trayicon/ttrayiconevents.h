// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>

class TTrayIcon;

// Mouse buttons, numbered in the order left, right, middle.
enum class TMouseButton : std::uint8_t { mbLeft = 0, mbRight = 1, mbMiddle = 2 };

// Keys and buttons held during a mouse event, one bit each; the tray icon always reports none.
using TShiftState = std::uint8_t;

// An event that only says which component raised it.
using TNotifyEvent = std::function<void(TTrayIcon* Sender)>;

// A mouse event at a point in screen coordinates.
using TMouseEvent =
    std::function<void(TTrayIcon* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
