// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QString>

class MetafilePlayer;

// Loads the picture in fileName, choosing its kind by the name's extension (bmp, ico, wmf, emf,
// in any case). Throws Exception for an unknown extension, a file that cannot be opened (missing,
// a folder, not a regular file, unreadable) and content that is not a valid picture of its kind;
// pictures over 8192 pixels on a side are refused as not valid. Metafiles (wmf, emf) are played
// by metafiles, and only they reach it.
QImage loadPicture(const QString& fileName, MetafilePlayer& metafiles);
