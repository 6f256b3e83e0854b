// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "metafile/emfplayer.h"
#include "metafile/wmfplayer.h"

#include <variant>

// Refuses a natural size that is empty or larger than the player will allocate.
void checkPictureSize(QSize size);

// A parsed metafile of either kind, told apart by its content.
class MetafilePicture {
public:
    static constexpr int MaxSide = 8192;

    explicit MetafilePicture(QByteArrayView bytes);

    QSize naturalSize() const;
    // Draws the whole picture into (0, 0, target) on a painter whose device is that large.
    void play(QPainter& painter, QSize target) const;

private:
    std::variant<WmfPlayer, EmfPlayer> player;
};
