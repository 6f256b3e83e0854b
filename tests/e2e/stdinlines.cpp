// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/e2e/stdinlines.h"

#include <unistd.h>

// Reads standard input whenever the notifier reports it readable, gathering bytes in pending until
// a newline completes a line.
StdinLines::StdinLines() : notifier(STDIN_FILENO, QSocketNotifier::Read) {
    connect(&notifier, &QSocketNotifier::activated, this, &StdinLines::readAvailable);
}

void StdinLines::readAvailable() {
    char buffer[4096];
    const ssize_t count = read(STDIN_FILENO, buffer, sizeof buffer);
    if (count <= 0) {
        // At end of input the descriptor stays readable, so the notifier would otherwise keep
        // firing.
        notifier.setEnabled(false);
        emit finished();
        return;
    }
    pending.append(buffer, count);
    for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
        const QByteArray text = pending.left(end);
        pending.remove(0, end + 1);
        emit line(QString::fromUtf8(text));
    }
}
