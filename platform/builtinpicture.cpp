// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/builtinpicture.h"

#include "platform/exception.h"

#include <QImageReader>
#include <QPixmap>

namespace BuiltInPicture {

namespace {

// Only the reader named by the format: no plugin is asked.
void readWithOwnReader(QImageReader& reader, const QString& resourcePath) {
    reader.setFileName(resourcePath);
    // The text after the last dot names the format: ":/platform/glyphs/ok.xpm" gives "xpm".
    reader.setFormat(resourcePath.section(QLatin1Char('.'), -1).toLatin1());
    // Contents that do not match the suffix then fail to read instead of being tried as other
    // formats.
    reader.setAutoDetectImageFormat(false);
}

// Never returns, so callers need no path for a failed read; the reason comes from the reader that
// failed.
[[noreturn]] void unreadable(const QString& resourcePath, const QImageReader& reader) {
    throw Exception("Cannot read the built-in picture " + resourcePath.toStdString() + ": " +
                    reader.errorString().toStdString());
}

} // namespace

QImage image(const QString& resourcePath) {
    QImageReader reader;
    readWithOwnReader(reader, resourcePath);
    QImage picture = reader.read();
    if (picture.isNull())
        unreadable(resourcePath, reader);
    return picture;
}

QSize size(const QString& resourcePath) {
    QImageReader reader;
    readWithOwnReader(reader, resourcePath);
    const QSize found = reader.size();
    if (!found.isValid())
        unreadable(resourcePath, reader);
    return found;
}

QIcon icon(std::initializer_list<QString> resourcePaths) {
    QIcon result;
    // One unreadable picture throws out of the loop, so no partly filled icon is returned; an
    // empty list gives a null icon.
    for (const QString& path : resourcePaths)
        result.addPixmap(QPixmap::fromImage(image(path)));
    return result;
}

} // namespace BuiltInPicture
