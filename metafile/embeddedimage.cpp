// SPDX-License-Identifier: GPL-3.0-or-later
#include "metafile/embeddedimage.h"

#include <QBuffer>
#include <QImageReader>

// Decodes an embedded image file through Qt, comparing the size the file announces with the
// expected one before any pixels are decoded, and the size of the result afterwards.
QImage decodeEmbeddedImage(QByteArrayView bits, const char* format, QSize size) {
    QByteArray bytes = QByteArray::fromRawData(bits.data(), bits.size());
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return QImage();
    QImageReader reader(&buffer, format);
    // Otherwise the reader could turn to another format that fits the content.
    reader.setAutoDetectImageFormat(false);
    if (reader.size() != size)
        return QImage();
    const QImage image = reader.read();
    return image.size() == size ? image.convertToFormat(QImage::Format_RGB32) : QImage();
}
