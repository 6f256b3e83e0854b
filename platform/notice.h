// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QString;

// Tells whoever reads the program's standard error (a terminal, the session's log) of something
// the program works around without troubling the user: one line, "tolvane: " and text.
void printNotice(const QString& text);
