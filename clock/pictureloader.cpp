// SPDX-License-Identifier: GPL-3.0-or-later
#include "clock/pictureloader.h"

#include "clock/bitmapcheck.h"
#include "clock/iconentry.h"
#include "clock/iconimagecheck.h"
#include "platform/exception.h"
#include "platform/metafileplayer.h"

#include <QFile>
#include <QImageReader>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int MaxSide = 8192;

// The extension as typed, dot included: empty when the last part of the name has no dot.
QString extensionOf(const QString& fileName) {
    const QString name = fileName.mid(fileName.lastIndexOf('/') + 1);
    const qsizetype dot = name.lastIndexOf('.');
    return dot < 0 ? QString() : name.mid(dot);
}

[[noreturn]] void fail(const QString& message) {
    throw Exception(message.toStdString());
}

// Opens only regular files, and without blocking, so a FIFO or a device under a picture's name
// cannot stall the program; anything else cannot be opened.
void openRegularFile(QFile& file, const QString& fileName) {
    const int fd =
        ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat status {};
    if (fd < 0 || ::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
        !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        if (fd >= 0)
            ::close(fd);
        fail(QStringLiteral("Cannot open file %1").arg(fileName));
    }
}

bool withinLimits(const QImage& image) {
    return !image.isNull() && image.width() <= MaxSide && image.height() <= MaxSide;
}

// Content of another kind under the name is not valid, so the reader never guesses the format.
void makeStrict(QImageReader& reader) {
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
}

QImage loadBitmap(QFile& file) {
    const QString invalid = QStringLiteral("Bitmap image is not valid");
    if (!bitmapComplete(file, MaxSide))
        fail(invalid);
    file.seek(0);
    QImageReader reader(&file, "bmp");
    makeStrict(reader);
    // Qt decodes into this image when it has the bitmap's size and format. Run-length data may
    // skip pixels, which Qt leaves as whatever the memory held; they are colour 0, as in a new
    // bitmap of Windows.
    QImage image(reader.size(), reader.imageFormat());
    image.fill(0);
    if (!reader.read(&image) || !withinLimits(image))
        fail(invalid);
    return image;
}

QImage loadIcon(QFile& file) {
    const QString invalid = QStringLiteral("Icon image is not valid");
    const int entry = preferredIconEntry(file);
    if (entry < 0 || !iconImageFits(file, entry))
        fail(invalid);
    file.seek(0);
    QImageReader reader(&file, "ico");
    makeStrict(reader);
    if (!reader.jumpToImage(entry))
        fail(invalid);
    QImage image = reader.read();
    if (!withinLimits(image))
        fail(invalid);
    return image;
}

// Larger than any real metafile; keeps a huge file named .wmf from being read whole.
constexpr qint64 MaxMetafileBytes = 64 * 1024 * 1024;

// The kind the name promises must be the kind the content holds, as for the other pictures.
QImage loadMetafile(QFile& file, bool enhanced, MetafilePlayer& metafiles) {
    const QString invalid = QStringLiteral("Metafile is not valid");
    if (file.size() > MaxMetafileBytes)
        fail(invalid);
    const QByteArray bytes = file.readAll();
    if (metafiles.isEnhanced(bytes) != enhanced)
        fail(invalid);
    return metafiles.render(bytes);
}

} // namespace

QImage loadPicture(const QString& fileName, MetafilePlayer& metafiles) {
    const QString extension = extensionOf(fileName);
    const QString kind = extension.mid(1).toLower();
    if (kind != "bmp" && kind != "ico" && kind != "wmf" && kind != "emf")
        fail(QStringLiteral("Unknown picture file extension (%1)").arg(extension));

    QFile file;
    openRegularFile(file, fileName);
    if (kind == "bmp")
        return loadBitmap(file);
    if (kind == "ico")
        return loadIcon(file);
    return loadMetafile(file, kind == "emf", metafiles);
}
