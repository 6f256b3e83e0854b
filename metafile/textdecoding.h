// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QString>

// 8-bit text in the font's character set: the Symbol set for symbol fonts, Windows-1252 for the
// others (the ANSI code page the sample files are written in).
QString decodeAnsiText(QByteArrayView bytes, quint8 charset);
// UTF-16LE text; a symbol font's private-use code points (U+F020...U+F0FF) become the symbols.
QString decodeUtf16Text(QByteArrayView bytes, quint8 charset);
