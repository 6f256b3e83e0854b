// SPDX-License-Identifier: GPL-3.0-or-later
// A StatusNotifierWatcher and host of our own for the end-to-end tests, on the session bus of
// DBUS_SESSION_BUS_ADDRESS. It prints "ready" once it owns org.kde.StatusNotifierWatcher, and
// "registered ITEM" / "unregistered ITEM" as items come and go (ITEM is "service/path"). It
// takes commands on stdin, one a line, acting on the latest registered item, and ends each
// answer with "ok" or "error MESSAGE":
//   items                 "item ITEM" for each registered item
//   props                 the item's properties, "Name=value" each
//   activate X Y          Activate (a primary click at X, Y)
//   secondary X Y         SecondaryActivate (a middle click)
//   contextmenu X Y       ContextMenu (asks the item to show its menu itself)
//   menu                  its exported menu: "entry ID LABEL" or "separator ID" each, "(disabled)"
//                         after the id of an entry that cannot be chosen
//   click LABEL           clicks the entry with that exported label, as a host does
//   quit                  ends the program (so does the end of stdin)
#include "tests/e2e/printline.h"
#include "tests/e2e/snicommands.h"
#include "tests/e2e/statusnotifierwatcher.h"
#include "tests/e2e/stdinlines.h"

#include <QCoreApplication>
#include <QDBusConnection>

#include <iostream>

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        std::cerr << "sniwatcher: no session bus: " << bus.lastError().message().toStdString()
                  << std::endl;
        return 1;
    }
    StatusNotifierWatcher watcher(bus);
    QObject::connect(&watcher, &StatusNotifierWatcher::StatusNotifierItemRegistered,
                     [](const QString& item) { printLine(QStringLiteral("registered ") + item); });
    QObject::connect(
        &watcher, &StatusNotifierWatcher::StatusNotifierItemUnregistered,
        [](const QString& item) { printLine(QStringLiteral("unregistered ") + item); });
    // The object first, so that a client seeing the name appear can read its properties.
    if (!bus.registerObject(QStringLiteral("/StatusNotifierWatcher"), &watcher,
                            QDBusConnection::ExportAllContents) ||
        !bus.registerService(QStringLiteral("org.kde.StatusNotifierWatcher"))) {
        std::cerr << "sniwatcher: cannot own org.kde.StatusNotifierWatcher: "
                  << bus.lastError().message().toStdString() << std::endl;
        return 1;
    }
    printLine(QStringLiteral("ready"));

    SniCommands commands(bus, watcher);
    StdinLines input;
    QObject::connect(&input, &StdinLines::line,
                     [&commands](const QString& line) { commands.run(line); });
    QObject::connect(&input, &StdinLines::finished, &QCoreApplication::quit);
    return QCoreApplication::exec();
}
