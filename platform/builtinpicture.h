// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QString>

#include <initializer_list>

// Pictures compiled into the program (XPM or PNG, the kind told by the name's suffix), decoded
// by Qt's own readers. Letting Qt guess the format would load every image-format plugin (and
// with them the SVG module) the first time a picture is drawn, for pictures it can read itself.
namespace BuiltInPicture {

// The picture at a resource path; throws Exception when it cannot be decoded.
QImage image(const QString& resourcePath);

// The size of the picture at a resource path, read from its header without decoding it; throws
// Exception when it cannot be read.
QSize size(const QString& resourcePath);

// An icon made of the pictures at these resource paths, each at its own size.
QIcon icon(std::initializer_list<QString> resourcePaths);

} // namespace BuiltInPicture
