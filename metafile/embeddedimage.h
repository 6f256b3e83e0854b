// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QSize>

// The JPEG or PNG file that a BI_JPEG or BI_PNG bitmap holds as its bits, decoded (format is
// "jpeg" or "png"), its colours opaque. Null when it is not a file of that kind, or not of the
// size the bitmap's header gives: the header's size is what the player allows memory for.
QImage decodeEmbeddedImage(QByteArrayView bits, const char* format, QSize size);
