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
    // Each picture tells its own size, so the build decides which sizes there are.
    QIcon icon;
    const QDir folder(QStringLiteral(":/icons"));
    for (const QString& name : folder.entryList(QDir::Files))
        icon.addFile(folder.filePath(name));
    return icon;
}
