// SPDX-License-Identifier: GPL-3.0-or-later
#include "metafile/metafileimage.h"

#include "metafile/invalidmetafile.h"
#include "metafile/metafilepicture.h"

// Parses the bytes and paints the picture onto a white image of its own natural size.
QImage renderMetafile(QByteArrayView bytes) {
    const MetafilePicture picture(bytes);
    QImage image(picture.naturalSize(), QImage::Format_RGB32);
    // An image that could not be allocated is null, and counts as a bad file.
    if (image.isNull())
        throw invalidMetafile();
    image.fill(Qt::white);
    QPainter painter(&image);
    picture.play(painter, image.size());
    return image;
}

bool isEnhancedMetafile(QByteArrayView bytes) {
    return EmfPlayer::recognises(bytes);
}
