// SPDX-License-Identifier: GPL-3.0-or-later
#include "metafile/imagemetafileplayer.h"

#include "metafile/metafileimage.h"

// Passes both calls of the player interface straight on to the free metafile functions, keeping
// nothing between them.
bool ImageMetafilePlayer::isEnhanced(QByteArrayView bytes) {
    return isEnhancedMetafile(bytes);
}

QImage ImageMetafilePlayer::render(QByteArrayView bytes) {
    return renderMetafile(bytes);
}
