// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/notice.h"

#include <QString>

#include <cstdio>

void printNotice(const QString& text) {
    // Not qWarning(): Qt may send that to the journal instead, away from a terminal.
    std::fprintf(stderr, "tolvane: %s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
}
