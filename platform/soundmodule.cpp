// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/soundmodule.h"

#include <QCoreApplication>
#include <QFile>

std::filesystem::path installedSoundModule() {
    // The program's own file, with links resolved: /usr/bin may be a link to elsewhere.
    const QByteArray programDir = QFile::encodeName(QCoreApplication::applicationDirPath());
    return std::filesystem::path(programDir.toStdString()) / TOLVANE_SOUND_MODULE;
}
