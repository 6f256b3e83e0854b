// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QIODevice;

// The index of the entry of the icon file in file that a desktop would show: the one nearest to
// 32 x 32, the larger of two equally near, then the one with more colours, then the first.
// Returns -1 when the icon's directory is not valid or the chosen entry's data lies beyond the
// end of the file.
int preferredIconEntry(QIODevice& file);
