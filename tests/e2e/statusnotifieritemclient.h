// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>
#include <QString>
#include <QStringList>

// What a host does with one registered StatusNotifierItem: reads its properties and sends it
// the user's clicks. Every operation throws std::runtime_error with D-Bus's message on failure.
class StatusNotifierItemClient {
public:
    /// item is "service/path", as the watcher keeps it.
    StatusNotifierItemClient(QDBusConnection bus, const QString& item);

    /// The item's service name on the bus.
    QString service() const { return itemService; }
    /// Its properties as "Name=value" lines: Id, Title, Status, Category, IconName, IconPixmap
    /// (each image as WxH#AARRGGBB with its middle pixel), ToolTip (the tip's title),
    /// ToolTipText (its description), ItemIsMenu and Menu.
    QStringList properties() const;
    /// The object path of its exported menu (Qt says "/NO_DBUSMENU" when it has none).
    QString menuPath() const;
    /// Calls Activate, SecondaryActivate or ContextMenu with a point on the screen.
    void click(const QString& method, int x, int y) const;

private:
    QDBusConnection bus;
    QString itemService;
    QString itemPath;
};
