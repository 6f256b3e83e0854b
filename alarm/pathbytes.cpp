// SPDX-License-Identifier: GPL-3.0-or-later
#include "alarm/pathbytes.h"

#include <QFile>

// Keeps only the latest bytes and their decoding, so bytesFor() returns those bytes even after an
// edit is undone.
QString PathBytes::show(const QByteArray& bytes) {
    shownBytes = bytes;
    shownText = QFile::decodeName(bytes);
    return shownText;
}

QByteArray PathBytes::bytesFor(const QString& text) const {
    return text == shownText ? shownBytes : QFile::encodeName(text);
}
