// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tests/e2e/dbusmenuclient.h"
#include "tests/e2e/statusnotifieritemclient.h"
#include "tests/e2e/statusnotifierwatcher.h"

#include <QDBusConnection>
#include <QString>

// sniwatcher's command lines (listed at the top of sniwatcher.cpp), acting as a host on the
// latest item registered with the watcher.
class SniCommands {
public:
    SniCommands(QDBusConnection bus, const StatusNotifierWatcher& watcher);

    /// Runs one command line and prints its answer, ending with "ok" or "error MESSAGE".
    void run(const QString& line);

private:
    void answer(const QString& line);
    StatusNotifierItemClient item() const;
    DBusMenuClient menu() const;
    void clickItem(const QString& method, const QString& point) const;
    void clickEntry(const QString& label) const;

    QDBusConnection bus;
    const StatusNotifierWatcher& watcher;
};
