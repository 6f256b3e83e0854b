// SPDX-License-Identifier: GPL-3.0-or-later
// A bare QSystemTrayIcon with a context menu, for the StatusNotifierItem tests. Its icon is a
// plain 16x16 square of #1e90ff and its tip "Probe tip". It prints what reaches it on stdout,
// one line each: "available true|false" at start (QSystemTrayIcon::isSystemTrayAvailable),
// "activated REASON" (Trigger, DoubleClick, Context, MiddleClick, Unknown), "aboutToShow" when
// its menu is about to be shown and "triggered LABEL" when an entry is chosen; "E&xit" also
// ends it with status 0. With --no-menu it has no context menu. It takes commands on stdin:
// "available" prints the availability again, "tip TEXT" sets the tip, "hide" and "show" take
// the icon away and bring it back, "quit" ends it.
#include "tests/e2e/printline.h"
#include "tests/e2e/stdinlines.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPixmap>
#include <QSystemTrayIcon>

namespace {

void printAvailability() {
    printLine(QStringLiteral("available ") + (QSystemTrayIcon::isSystemTrayAvailable()
                                                  ? QStringLiteral("true")
                                                  : QStringLiteral("false")));
}

QString reasonName(QSystemTrayIcon::ActivationReason reason) {
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        return QStringLiteral("Trigger");
    case QSystemTrayIcon::DoubleClick:
        return QStringLiteral("DoubleClick");
    case QSystemTrayIcon::Context:
        return QStringLiteral("Context");
    case QSystemTrayIcon::MiddleClick:
        return QStringLiteral("MiddleClick");
    case QSystemTrayIcon::Unknown:
        break;
    }
    return QStringLiteral("Unknown");
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QPixmap pixmap(16, 16);
    pixmap.fill(QColor(0x1e, 0x90, 0xff));
    QSystemTrayIcon icon{QIcon(pixmap)};
    icon.setToolTip(QStringLiteral("Probe tip"));
    QObject::connect(&icon, &QSystemTrayIcon::activated,
                     [](QSystemTrayIcon::ActivationReason reason) {
                         printLine(QStringLiteral("activated ") + reasonName(reason));
                     });

    QMenu menu;
    for (const QString& label : {QStringLiteral("S&how"), QStringLiteral("&Set Alarm")})
        menu.addAction(label, [label] { printLine(QStringLiteral("triggered ") + label); });
    menu.addSeparator();
    menu.addAction(QStringLiteral("E&xit"), [] {
        printLine(QStringLiteral("triggered E&xit"));
        QApplication::quit();
    });
    QObject::connect(&menu, &QMenu::aboutToShow, [] { printLine(QStringLiteral("aboutToShow")); });
    if (!QApplication::arguments().contains(QStringLiteral("--no-menu")))
        icon.setContextMenu(&menu);

    StdinLines input;
    QObject::connect(&input, &StdinLines::line, [&icon](const QString& line) {
        if (line == QLatin1String("available"))
            printAvailability();
        else if (line.startsWith(QLatin1String("tip ")))
            icon.setToolTip(line.mid(4));
        else if (line == QLatin1String("hide"))
            icon.hide();
        else if (line == QLatin1String("show"))
            icon.show();
        else if (line == QLatin1String("quit"))
            QApplication::quit();
    });
    QObject::connect(&input, &StdinLines::finished, &QApplication::quit);

    printAvailability();
    icon.show();
    return QApplication::exec();
}
