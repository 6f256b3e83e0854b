// SPDX-License-Identifier: GPL-3.0-or-later
#include "metafile/workbudget.h"

#include "platform/exception.h"

#include <algorithm>
#include <cmath>

void WorkBudget::charge(double units) {
    // Geometry that overflows to infinity or NaN is taken as too much work, not as none.
    if (!std::isfinite(units))
        units = limit;
    total += std::max(units, 0.0);
    if (total > limit)
        throw Exception("Metafile is not valid");
}
