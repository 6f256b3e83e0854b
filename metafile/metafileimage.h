// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QImage>

// Renders a WMF or EMF file's bytes at its natural size. Throws Exception("Metafile is not valid")
// for anything it cannot play. The kind is told by the content, not by the file name. Text needs
// a QGuiApplication.
QImage renderMetafile(QByteArrayView bytes);

// Whether the bytes hold an enhanced metafile (EMF) rather than a Windows metafile (WMF), by the
// content's own header.
bool isEnhancedMetafile(QByteArrayView bytes);
