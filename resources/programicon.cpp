// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/programicon.h"

#include "platform/builtinpicture.h"
#include "resources/pixelarticonengine.h"

#include <QDir>
#include <QPixmap>

// Resources in a static library are only linked in when something calls their initialiser,
// which must be named outside any namespace.
static void initIconResources() {
    Q_INIT_RESOURCE(icons);
}

QIcon programIcon() {
    initIconResources();
    // The window's icon is handed to the window manager at every size there is as soon as the
    // window exists, so every picture is decoded anyway.
    QList<QPixmap> pictures;
    const QDir folder(QStringLiteral(":/icons"));
    for (const QString& name : folder.entryList(QDir::Files))
        pictures.append(QPixmap::fromImage(BuiltInPicture::image(folder.filePath(name))));
    return QIcon(new PixelArtIconEngine(std::move(pictures)));
}
