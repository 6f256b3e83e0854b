// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>

// The face every form is laid out in. It is not installed on Linux, so it stands for a sans
// face Debian ships; sizes are character heights in pixels, as the layouts give them.
namespace Fonts {

inline constexpr const char* MsSansSerif = "MS Sans Serif";

// Lets "MS Sans Serif" resolve to Liberation Sans (the same widths as the Windows sans faces,
// so texts fit the laid-out controls), else DejaVu Sans. Calling it again changes nothing.
void registerSubstitutions();

// "MS Sans Serif" with a character height of pixelHeight pixels; registers the substitutions
// first, so that no form can pick the face before its stand-in is known.
QFont msSansSerif(int pixelHeight, QFont::Weight weight = QFont::Normal);

} // namespace Fonts
