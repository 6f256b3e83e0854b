// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>

// The pictures of the standard OK and Cancel buttons, 16 × 16 in 16 colours, drawn for this
// program so that they look the same whatever icon theme the desktop has.
namespace ButtonGlyphs {

// A green check mark.
QIcon ok();

// A red cross.
QIcon cancel();

} // namespace ButtonGlyphs
