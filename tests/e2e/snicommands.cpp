// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/e2e/snicommands.h"

#include "tests/e2e/printline.h"

#include <QCoreApplication>

#include <stdexcept>

namespace {

// Turns a command line into D-Bus calls and printed lines. run() wraps answer(), which picks a
// branch by the first word; the branches that need an item or its menu look it up afresh through
// item() and menu(), so a command acts on what is registered at that moment. Helpers report
// failure by throwing, and run() turns the exception into the closing error line.
QString describe(const DBusMenuClient::Entry& entry) {
    if (entry.type == QLatin1String("separator"))
        return QStringLiteral("separator %1").arg(entry.id);
    // The flag and the label go in through one arg() call, so a label that itself contains "%1" is
    // not filled in by a later one.
    return QStringLiteral("entry %1 %2%3")
        .arg(entry.id)
        .arg(entry.enabled ? QString() : QStringLiteral("(disabled) "), entry.label);
}

} // namespace

SniCommands::SniCommands(QDBusConnection bus, const StatusNotifierWatcher& watcher)
    : bus(std::move(bus)), watcher(watcher) {}

void SniCommands::run(const QString& line) {
    try {
        answer(line);
        // Reached only when answer() did not throw, so a command closes with either "ok" or an
        // error.
        printLine(QStringLiteral("ok"));
    } catch (const std::exception& error) {
        printLine(QStringLiteral("error ") + QString::fromStdString(error.what()));
    }
}

void SniCommands::answer(const QString& line) {
    const QString command = line.section(QLatin1Char(' '), 0, 0);
    // Keeps everything after the first space, so "click Set Alarm" leaves the whole label "Set
    // Alarm".
    const QString rest = line.section(QLatin1Char(' '), 1);
    if (command == QLatin1String("quit")) {
        // This only asks the event loop to end; control returns to run(), which still prints "ok".
        QCoreApplication::quit();
    } else if (command == QLatin1String("items")) {
        for (const QString& item : watcher.registeredItems())
            printLine(QStringLiteral("item ") + item);
    } else if (command == QLatin1String("props")) {
        for (const QString& property : item().properties())
            printLine(property);
    } else if (command == QLatin1String("activate")) {
        clickItem(QStringLiteral("Activate"), rest);
    } else if (command == QLatin1String("secondary")) {
        clickItem(QStringLiteral("SecondaryActivate"), rest);
    } else if (command == QLatin1String("contextmenu")) {
        clickItem(QStringLiteral("ContextMenu"), rest);
    } else if (command == QLatin1String("menu")) {
        for (const auto& entry : menu().entries())
            printLine(describe(entry));
    } else if (command == QLatin1String("click")) {
        clickEntry(rest);
    } else {
        throw std::runtime_error("unknown command: " + line.toStdString());
    }
}

StatusNotifierItemClient SniCommands::item() const {
    const QStringList items = watcher.registeredItems();
    if (items.isEmpty())
        throw std::runtime_error("no item is registered");
    // The watcher appends new items, so the last one is the latest.
    return {bus, items.last()};
}

DBusMenuClient SniCommands::menu() const {
    const StatusNotifierItemClient client = item();
    return {bus, client.service(), client.menuPath()};
}

void SniCommands::clickItem(const QString& method, const QString& point) const {
    bool xOk = false;
    bool yOk = false;
    const int x = point.section(QLatin1Char(' '), 0, 0).toInt(&xOk);
    const int y = point.section(QLatin1Char(' '), 1, 1).toInt(&yOk);
    // A missing number is an empty string, which toInt() rejects: "10" alone throws, while a third
    // field is ignored.
    if (!xOk || !yOk)
        throw std::runtime_error("expected X Y, got: " + point.toStdString());
    item().click(method, x, y);
}

void SniCommands::clickEntry(const QString& label) const {
    const DBusMenuClient client = menu();
    for (const auto& entry : client.entries()) {
        // Labels must match exactly, and the first match in menu order is clicked.
        if (entry.type != QLatin1String("separator") && entry.label == label) {
            client.click(entry.id);
            return;
        }
    }
    throw std::runtime_error("no menu entry is labelled " + label.toStdString());
}
