// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// Which left click on the tray icon brings the application back.
enum class TTrayIconOpenAppOn : std::uint8_t { ooClick = 0, ooDblClick = 1, ooNone = 2 };
