// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/windowing/message.h"
#include "platform/windowing/ticon.h"

#include <array>
#include <cstdint>

// What a notification-area call does with the icon.
enum class NotifyIconMessage : std::uint8_t { NIM_ADD = 0, NIM_MODIFY = 1, NIM_DELETE = 2 };

inline constexpr std::uint32_t NIF_MESSAGE = 1;
inline constexpr std::uint32_t NIF_ICON = 2;
inline constexpr std::uint32_t NIF_TIP = 4;

// The notification-area record in its first form, whose size field is 88 (the size it has with
// 32-bit handles). An icon is known by (hWnd, uID).
struct NotifyIconData {
    std::uint32_t cbSize = 0;
    WindowHandle hWnd = 0;
    std::uint32_t uID = 0;
    std::uint32_t uFlags = 0;           // which of the members below count: NIF_*
    std::uint32_t uCallbackMessage = 0; // sent to hWnd with the mouse message in lParam
    IconHandle hIcon = 0;
    std::array<char, 64> szTip{}; // zero-terminated UTF-8 tip
};

inline constexpr std::uint32_t NotifyIconDataV1Size = 88;
