// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/e2e/statusnotifierwatcher.h"

// Keeps the item list in step with the bus. Registering appends an item and starts watching its
// service; when that service leaves, serviceGone() removes its items, and each change is announced
// by a signal.
StatusNotifierWatcher::StatusNotifierWatcher(const QDBusConnection& bus)
    : owners(QString(), bus, QDBusServiceWatcher::WatchForUnregistration) {
    connect(&owners, &QDBusServiceWatcher::serviceUnregistered, this,
            &StatusNotifierWatcher::serviceGone);
}

void StatusNotifierWatcher::RegisterStatusNotifierItem(const QString& serviceOrPath,
                                                       const QDBusMessage& message) {
    const bool isPath = serviceOrPath.startsWith(QLatin1Char('/'));
    // A bare path belongs to the caller, so "/Tray" sent by ":1.7" is kept as ":1.7/Tray".
    const QString service = isPath ? message.service() : serviceOrPath;
    const QString item = service + (isPath ? serviceOrPath : QStringLiteral("/StatusNotifierItem"));
    if (items.contains(item))
        return;
    items.append(item);
    owners.addWatchedService(service);
    emit StatusNotifierItemRegistered(item);
}

void StatusNotifierWatcher::RegisterStatusNotifierHost(const QString& service) {
    Q_UNUSED(service);
    emit StatusNotifierHostRegistered();
}

void StatusNotifierWatcher::serviceGone(const QString& service) {
    owners.removeWatchedService(service);
    // The slash stops ":1.1" from matching items of ":1.10".
    const QString prefix = service + QLatin1Char('/');
    // Runs backwards so that takeAt() does not shift entries still to be checked.
    for (qsizetype i = items.size() - 1; i >= 0; --i) {
        if (!items[i].startsWith(prefix))
            continue;
        const QString item = items.takeAt(i);
        emit StatusNotifierItemUnregistered(item);
    }
}
