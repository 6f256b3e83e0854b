// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>
#include <QList>
#include <QString>

// What a host does with an item's exported com.canonical.dbusmenu menu: reads its layout and
// clicks an entry. Every operation throws std::runtime_error on failure.
class DBusMenuClient {
public:
    struct Entry {
        int id;
        QString type;  // "standard" or "separator"
        QString label; // as exported, the access letter marked with '_'
        bool enabled;
    };

    DBusMenuClient(QDBusConnection bus, QString service, QString path);

    /// Tells the menu it is about to be shown (as a host does before opening it), then returns
    /// all its entries, depth first, submenus' entries after their parent.
    QList<Entry> entries() const;
    /// Sends the "clicked" event to the entry with that id, as a host does on a click.
    void click(int id) const;

private:
    QDBusMessage call(const QString& method, const QVariantList& arguments) const;

    QDBusConnection bus;
    QString service;
    QString path;
};
