// SPDX-License-Identifier: GPL-3.0-or-later
#include "metafile/metafilepicture.h"

#include "metafile/invalidmetafile.h"

// Picks the player that recognises the bytes and keeps it in a variant, through which the size and
// drawing calls then go. Parsing happens in the constructor, so a picture that exists has a
// player; bytes neither player recognises throw instead. A side of 8192 passes the size check,
// 8193 does not.
void checkPictureSize(QSize size) {
    if (size.width() < 1 || size.height() < 1 || size.width() > MetafilePicture::MaxSide ||
        size.height() > MetafilePicture::MaxSide)
        throw invalidMetafile();
}

namespace {
std::variant<WmfPlayer, EmfPlayer> parse(QByteArrayView bytes) {
    if (EmfPlayer::recognises(bytes))
        return EmfPlayer(bytes);
    if (WmfPlayer::recognises(bytes))
        return WmfPlayer(bytes);
    throw invalidMetafile();
}
} // namespace

MetafilePicture::MetafilePicture(QByteArrayView bytes) : player(parse(bytes)) {}

QSize MetafilePicture::naturalSize() const {
    return std::visit([](const auto& p) { return p.naturalSize(); }, player);
}

void MetafilePicture::play(QPainter& painter, QSize target) const {
    // These hints stay set on the caller's painter afterwards.
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    std::visit([&](const auto& p) { p.play(painter, target); }, player);
}
