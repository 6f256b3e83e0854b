// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/e2e/statusnotifieritemclient.h"

#include "tests/e2e/dbuscall.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>

namespace {

// Queries one tray item over D-Bus and turns the replies into text that a test can compare. The
// constructor splits the item string into a service and a path, and every call goes out through
// callDBus() with those two. properties() fetches all values with a single GetAll, passes the
// simple ones to text() and unpacks images and tooltip field by field, while menuPath() asks for
// just the one property.
const QString ItemInterface = QStringLiteral("org.kde.StatusNotifierItem");

// a(iiay): each image's size and its middle pixel, so a test sees which picture arrived.
QString describeImages(const QDBusArgument& argument) {
    QStringList images;
    argument.beginArray();
    while (!argument.atEnd()) {
        int width = 0;
        int height = 0;
        QByteArray argb;
        argument.beginStructure();
        argument >> width >> height >> argb;
        argument.endStructure();
        // Byte offset of the pixel in row height / 2 and column width / 2, at four bytes a pixel:
        // for 16x16 it is (8 * 16 + 8) * 4 = 544.
        const qsizetype middle = (qsizetype(height / 2) * width + width / 2) * 4;
        // Data too short to hold that pixel gives an empty value, so a 0x0 image without bytes
        // reads "0x0#".
        const QByteArray pixel = middle + 4 <= argb.size() ? argb.mid(middle, 4) : QByteArray();
        images << QStringLiteral("%1x%2#%3")
                      .arg(width)
                      .arg(height)
                      .arg(QString::fromLatin1(pixel.toHex()));
    }
    argument.endArray();
    return images.join(QLatin1Char(','));
}

QString text(const QVariant& value) {
    if (value.typeId() == qMetaTypeId<QDBusObjectPath>())
        return value.value<QDBusObjectPath>().path();
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    // A property missing from the reply is an invalid QVariant and becomes empty text, giving a
    // line such as "Title=".
    return value.toString();
}

} // namespace

StatusNotifierItemClient::StatusNotifierItemClient(QDBusConnection bus, const QString& item)
    : bus(std::move(bus)) {
    // The first slash starts the path and stays with it: ":1.7/StatusNotifierItem" splits into
    // ":1.7" and "/StatusNotifierItem".
    const qsizetype slash = item.indexOf(QLatin1Char('/'));
    itemService = item.left(slash);
    itemPath = item.mid(slash);
}

QStringList StatusNotifierItemClient::properties() const {
    const QDBusMessage reply =
        callDBus(bus, QDBusMessage::createMethodCall(
                          itemService, itemPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                          QStringLiteral("GetAll"))
                          << ItemInterface);
    const auto values = qdbus_cast<QVariantMap>(reply.arguments().value(0));
    QStringList lines;
    for (const char* name : {"Id", "Title", "Status", "Category", "IconName", "ItemIsMenu", "Menu"})
        lines << QString::fromLatin1(name) + QLatin1Char('=') + text(values.value(name));
    lines << QStringLiteral("IconPixmap=") +
                 describeImages(values.value("IconPixmap").value<QDBusArgument>());

    // (sa(iiay)ss): icon name, images, title, description.
    const auto tip = values.value("ToolTip").value<QDBusArgument>();
    QString iconName;
    QString title;
    QString description;
    tip.beginStructure();
    tip >> iconName;
    // Called to move the read position past the image array, since the fields can only be read in
    // order; its text is not used.
    describeImages(tip);
    tip >> title >> description;
    tip.endStructure();
    lines << QStringLiteral("ToolTip=") + title << QStringLiteral("ToolTipText=") + description;
    return lines;
}

QString StatusNotifierItemClient::menuPath() const {
    const QDBusMessage reply =
        callDBus(bus, QDBusMessage::createMethodCall(
                          itemService, itemPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                          QStringLiteral("Get"))
                          << ItemInterface << QStringLiteral("Menu"));
    // Get wraps its result in a D-Bus variant, which has to be opened before text() can see the
    // object path inside.
    return text(reply.arguments().value(0).value<QDBusVariant>().variant());
}

void StatusNotifierItemClient::click(const QString& method, int x, int y) const {
    callDBus(bus, QDBusMessage::createMethodCall(itemService, itemPath, ItemInterface, method)
                      << x << y);
}
