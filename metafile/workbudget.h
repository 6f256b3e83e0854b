// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

// The drawing work one play of a picture may take, counted from what the records ask for (the
// pixels they cover, the path elements they hand to the rasteriser), not from the clock: the same
// file is accepted or refused on every machine and in every run. The limit keeps the worst file
// accepted to about a second of drawing.
class WorkBudget {
public:
    // In the units of charge: about one solidly filled pixel each.
    static constexpr double Limit = 1.5e9;

    explicit WorkBudget(double limit = Limit) : limit(limit) {}

    // Adds the work; past the limit, throws "Metafile is not valid" (an Exception that the
    // per-record recovery does not take for an unreadable record).
    void charge(double units);
    double spent() const { return total; }

private:
    double limit;
    double total = 0;
};
