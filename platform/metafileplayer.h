// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QImage>

// What the picture loader needs of a player of Windows metafiles (WMF) and enhanced metafiles
// (EMF): the program's own lives in a module of its own, loaded at the first metafile picture.
class MetafilePlayer {
public:
    virtual ~MetafilePlayer() = default;

    // Whether bytes hold an enhanced metafile (EMF) rather than a Windows metafile (WMF), by the
    // content's own header.
    virtual bool isEnhanced(QByteArrayView bytes) = 0;

    // Renders a WMF or EMF file's bytes at its natural size, the kind told by the content.
    // Throws Exception("Metafile is not valid") for anything it cannot play. Text needs a
    // QGuiApplication.
    virtual QImage render(QByteArrayView bytes) = 0;
};
