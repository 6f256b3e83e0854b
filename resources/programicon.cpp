// SPDX-License-Identifier: GPL-3.0-or-later
#include "programicon.h"

#include <QDir>

// Resources in a static library are only linked in when something calls their initialiser,
// which must be named outside any namespace.
static void initIconResources() {
    Q_INIT_RESOURCE(icons);
}

QIcon programIcon() {
    initIconResources();
    // The build names each picture for its size (tolvane-16.xpm), so it decides which sizes
    // there are. Given the size, the icon decodes a picture only when that size is drawn;
    // without it, it would decode every one at start-up just to learn their sizes.
    QIcon icon;
    const QDir folder(QStringLiteral(":/icons"));
    for (const QString& name : folder.entryList(QDir::Files)) {
        const int size = name.section(QLatin1Char('-'), 1).section(QLatin1Char('.'), 0, 0).toInt();
        icon.addFile(folder.filePath(name), QSize(size, size));
    }
    return icon;
}
