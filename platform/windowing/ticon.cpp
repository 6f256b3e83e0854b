// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/windowing/ticon.h"

#include "platform/exception.h"

#include <QImageReader>

IconHandle TIcon::handle() const {
    return reinterpret_cast<IconHandle>(image.get());
}

void TIcon::assign(const TIcon* source) {
    image = source ? source->image : nullptr;
}

void TIcon::loadFromQIcon(const QIcon& icon) {
    image = icon.isNull() ? nullptr : std::make_shared<const QIcon>(icon);
}

void TIcon::loadFromFile(const QString& path) {
    QImageReader reader(path);
    const QImage picture = reader.read();
    if (picture.isNull())
        throw Exception("Cannot open file " + path.toStdString());
    loadFromQIcon(QIcon(QPixmap::fromImage(picture)));
}

QIcon TIcon::fromHandle(IconHandle handle) {
    // A handle is the address of the shared image, like an icon handle on the platform the
    // notification protocol comes from.
    return handle ? *reinterpret_cast<const QIcon*>(handle) : QIcon();
}
