// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/e2e/dbusmenuclient.h"

#include "tests/e2e/dbuscall.h"

#include <QDBusArgument>
#include <QDBusVariant>
#include <QDateTime>

namespace {

// (ia{sv}av): one entry and its children, each child a variant holding the same structure.
void readLayout(const QDBusArgument& argument, QList<DBusMenuClient::Entry>& entries, bool root) {
    int id = 0;
    QVariantMap properties;
    argument.beginStructure();
    argument >> id >> properties;
    // The root is the menu itself, so only its descendants become entries. An exporter may leave
    // out properties that have their default value, hence the fallbacks: an entry sent with only a
    // label reads as "standard" and enabled.
    if (!root)
        entries.append(
            {id, properties.value(QStringLiteral("type"), QStringLiteral("standard")).toString(),
             properties.value(QStringLiteral("label")).toString(),
             properties.value(QStringLiteral("enabled"), true).toBool()});
    argument.beginArray();
    while (!argument.atEnd()) {
        QDBusVariant child;
        argument >> child;
        // Qt hands over the structure inside the variant still marshalled, as a QDBusArgument.
        // Recursing after the parent was appended gives the depth-first order.
        readLayout(child.variant().value<QDBusArgument>(), entries, false);
    }
    argument.endArray();
    argument.endStructure();
}

} // namespace

DBusMenuClient::DBusMenuClient(QDBusConnection bus, QString service, QString path)
    : bus(std::move(bus)), service(std::move(service)), path(std::move(path)) {}

QDBusMessage DBusMenuClient::call(const QString& method, const QVariantList& arguments) const {
    QDBusMessage message = QDBusMessage::createMethodCall(
        service, path, QStringLiteral("com.canonical.dbusmenu"), method);
    message.setArguments(arguments);
    return callDBus(bus, message);
}

QList<DBusMenuClient::Entry> DBusMenuClient::entries() const {
    call(QStringLiteral("AboutToShow"), {0});
    // From the root (0), all levels deep (-1), with every property (empty list).
    const QDBusMessage reply = call(QStringLiteral("GetLayout"), {0, -1, QStringList()});
    QList<Entry> entries;
    // Argument 0 is the layout's revision, argument 1 the root's structure.
    readLayout(reply.arguments().value(1).value<QDBusArgument>(), entries, true);
    return entries;
}

void DBusMenuClient::click(int id) const {
    // The signature is isvu: the data must be wrapped as a variant and the timestamp be unsigned.
    call(QStringLiteral("Event"),
         {id, QStringLiteral("clicked"), QVariant::fromValue(QDBusVariant(0)),
          uint(QDateTime::currentSecsSinceEpoch())});
}
