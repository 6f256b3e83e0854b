// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFont>

// What the font dialog hands back: the font with its effects, and the colour of its text.
struct FontChoice {
    QFont font;
    QColor colour;
};
