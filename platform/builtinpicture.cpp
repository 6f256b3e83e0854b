// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/builtinpicture.h"

#include "platform/exception.h"

#include <QImageReader>
#include <QPixmap>

namespace BuiltInPicture {

QImage image(const QString& resourcePath) {
    QImageReader reader(resourcePath, resourcePath.section(QLatin1Char('.'), -1).toLatin1());
    // Only the reader named by the format: no plugin is asked.
    reader.setAutoDetectImageFormat(false);
    QImage picture = reader.read();
    if (picture.isNull())
        throw Exception("Cannot read the built-in picture " + resourcePath.toStdString() + ": " +
                        reader.errorString().toStdString());
    return picture;
}

QIcon icon(std::initializer_list<QString> resourcePaths) {
    QIcon result;
    for (const QString& path : resourcePaths)
        result.addPixmap(QPixmap::fromImage(image(path)));
    return result;
}

} // namespace BuiltInPicture
