// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

// The two labels the clock tick writes: the time and the date.
class ClockFace {
public:
    virtual ~ClockFace() = default;
    virtual void setTimeText(std::string_view text) = 0;
    virtual void setDateText(std::string_view text) = 0;
};
