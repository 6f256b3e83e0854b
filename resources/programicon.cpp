// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/programicon.h"

#include "resources/pixelarticonengine.h"

#include <QDir>

// Resources in a static library are only linked in when something calls their initialiser,
// which must be named outside any namespace.
static void initIconResources() {
    Q_INIT_RESOURCE(icons);
}

QIcon programIcon() {
    initIconResources();
    const QDir folder(QStringLiteral(":/icons"));
    QList<QString> pictures;
    for (const QString& name : folder.entryList(QDir::Files))
        pictures.append(folder.filePath(name));
    return QIcon(new PixelArtIconEngine(pictures));
}
