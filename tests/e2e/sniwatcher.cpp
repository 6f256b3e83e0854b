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
#include "dbusmenuclient.h"
#include "statusnotifieritemclient.h"
#include "statusnotifierwatcher.h"
#include "stdinlines.h"

#include <QCoreApplication>
#include <QDBusConnection>

#include <iostream>
#include <stdexcept>

namespace {

void say(const QString& line) {
    std::cout << line.toStdString() << std::endl;
}

class Commands {
public:
    Commands(QDBusConnection bus, const StatusNotifierWatcher& watcher)
        : bus(std::move(bus)), watcher(watcher) {}

    void run(const QString& line) {
        try {
            answer(line);
            say(QStringLiteral("ok"));
        } catch (const std::exception& error) {
            say(QStringLiteral("error ") + QString::fromStdString(error.what()));
        }
    }

private:
    void answer(const QString& line) {
        const QString command = line.section(QLatin1Char(' '), 0, 0);
        const QString rest = line.section(QLatin1Char(' '), 1);
        if (command == QLatin1String("quit")) {
            QCoreApplication::quit();
        } else if (command == QLatin1String("items")) {
            for (const QString& item : watcher.registeredItems())
                say(QStringLiteral("item ") + item);
        } else if (command == QLatin1String("props")) {
            for (const QString& property : item().properties())
                say(property);
        } else if (command == QLatin1String("activate")) {
            clickItem(QStringLiteral("Activate"), rest);
        } else if (command == QLatin1String("secondary")) {
            clickItem(QStringLiteral("SecondaryActivate"), rest);
        } else if (command == QLatin1String("contextmenu")) {
            clickItem(QStringLiteral("ContextMenu"), rest);
        } else if (command == QLatin1String("menu")) {
            for (const auto& entry : menu().entries())
                say(describe(entry));
        } else if (command == QLatin1String("click")) {
            clickEntry(rest);
        } else {
            throw std::runtime_error("unknown command: " + line.toStdString());
        }
    }

    StatusNotifierItemClient item() const {
        const QStringList items = watcher.registeredItems();
        if (items.isEmpty())
            throw std::runtime_error("no item is registered");
        return {bus, items.last()};
    }

    DBusMenuClient menu() const {
        const StatusNotifierItemClient client = item();
        return {bus, client.service(), client.menuPath()};
    }

    void clickItem(const QString& method, const QString& point) const {
        bool xOk = false;
        bool yOk = false;
        const int x = point.section(QLatin1Char(' '), 0, 0).toInt(&xOk);
        const int y = point.section(QLatin1Char(' '), 1, 1).toInt(&yOk);
        if (!xOk || !yOk)
            throw std::runtime_error("expected X Y, got: " + point.toStdString());
        item().click(method, x, y);
    }

    void clickEntry(const QString& label) const {
        const DBusMenuClient client = menu();
        for (const auto& entry : client.entries()) {
            if (entry.type != QLatin1String("separator") && entry.label == label) {
                client.click(entry.id);
                return;
            }
        }
        throw std::runtime_error("no menu entry is labelled " + label.toStdString());
    }

    static QString describe(const DBusMenuClient::Entry& entry) {
        if (entry.type == QLatin1String("separator"))
            return QStringLiteral("separator %1").arg(entry.id);
        return QStringLiteral("entry %1 %2%3")
            .arg(entry.id)
            .arg(entry.enabled ? QString() : QStringLiteral("(disabled) "), entry.label);
    }

    QDBusConnection bus;
    const StatusNotifierWatcher& watcher;
};

} // namespace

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
                     [](const QString& item) { say(QStringLiteral("registered ") + item); });
    QObject::connect(&watcher, &StatusNotifierWatcher::StatusNotifierItemUnregistered,
                     [](const QString& item) { say(QStringLiteral("unregistered ") + item); });
    // The object first, so that a client seeing the name appear can read its properties.
    if (!bus.registerObject(QStringLiteral("/StatusNotifierWatcher"), &watcher,
                            QDBusConnection::ExportAllContents) ||
        !bus.registerService(QStringLiteral("org.kde.StatusNotifierWatcher"))) {
        std::cerr << "sniwatcher: cannot own org.kde.StatusNotifierWatcher: "
                  << bus.lastError().message().toStdString() << std::endl;
        return 1;
    }
    say(QStringLiteral("ready"));

    Commands commands(bus, watcher);
    StdinLines input;
    QObject::connect(&input, &StdinLines::line,
                     [&commands](const QString& line) { commands.run(line); });
    QObject::connect(&input, &StdinLines::finished, &QCoreApplication::quit);
    return QCoreApplication::exec();
}
