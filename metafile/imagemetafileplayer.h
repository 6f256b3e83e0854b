// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/metafileplayer.h"

// The metafile player of this library, rendering into images (metafile/metafileimage.h): the
// one the metafile module makes, and the one tests use in their own process.
class ImageMetafilePlayer final : public MetafilePlayer {
public:
    bool isEnhanced(QByteArrayView bytes) override;
    QImage render(QByteArrayView bytes) override;
};
