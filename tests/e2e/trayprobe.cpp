// SPDX-License-Identifier: GPL-3.0-or-later
// A form owning a TTrayIcon, for the end-to-end tests. It starts as the clock window does:
// stored minimised, shown, and so hidden to the notification area at once. It prints what
// happens on stdout, one line each, and takes commands on stdin, one a line: "show" (the form
// at normal size, in front, as the "Show" command does), "hide", "window" (prints the form's
// window id), "destroy" (the component), "quit".
#include "platform/windowing/qtformwindow.h"
#include "platform/windowing/qtnotificationarea.h"
#include "platform/windowing/qtpopupmenu.h"
#include "platform/windowing/qtwindowsystem.h"
#include "trayicon/ttrayicon.h"

#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QSocketNotifier>
#include <QWidget>

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

namespace {

void say(const std::string& line) {
    std::cout << line << std::endl;
}

QIcon clockFace() {
    QPixmap pixels(32, 32);
    pixels.fill(Qt::transparent);
    QPainter painter(&pixels);
    painter.setBrush(Qt::yellow);
    painter.drawEllipse(1, 1, 30, 30);
    painter.drawLine(16, 16, 16, 6);
    return QIcon(pixels);
}

void showNormal(QWidget& form) {
    form.setWindowState(Qt::WindowNoState);
    form.show();
    form.raise();
    form.activateWindow();
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QtWindowSystem windows;
    QtNotificationArea area(windows);
    area.setAvailabilityChanged(
        [](bool available) { say(available ? "area available" : "area gone"); });

    QWidget form;
    form.setWindowTitle(QStringLiteral("Tray probe"));
    form.resize(263, 177);
    form.setWindowState(Qt::WindowMinimized);
    QtFormWindow owner(form, windows);

    QMenu menu;
    QObject::connect(menu.addAction(QStringLiteral("S&how")), &QAction::triggered, [&form] {
        say("menu show");
        showNormal(form);
    });
    QObject::connect(menu.addAction(QStringLiteral("&Greet")), &QAction::triggered,
                     [] { say("menu greet"); });
    QObject::connect(menu.addAction(QStringLiteral("E&xit")), &QAction::triggered,
                     [] { QApplication::quit(); });
    QObject::connect(&menu, &QMenu::aboutToShow, [] { say("menu shown"); });
    QtPopupMenu popupMenu(menu);

    auto tray = std::make_unique<TTrayIcon>(owner, TrayIconPlatform{windows, windows, area});
    tray->SetHint(QStringLiteral("Right-click for options."));
    tray->Icon().loadFromQIcon(clockFace());
    tray->SetPopupMenu(&popupMenu);
    tray->SetOnClick([](TTrayIcon*) { say("OnClick"); });
    tray->SetOnDblClick([&form](TTrayIcon*) {
        say("OnDblClick");
        showNormal(form);
    });
    tray->Loaded();
    form.show(); // in its stored state; the hides Loaded() queued for a minimised form follow

    QSocketNotifier input(fileno(stdin), QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        std::string command;
        if (!std::getline(std::cin, command) || command == "quit")
            QApplication::quit();
        else if (command == "show")
            showNormal(form);
        else if (command == "hide")
            form.hide();
        else if (command == "window")
            say("window " + std::to_string(form.winId()));
        else if (command == "destroy")
            tray.reset();
        say("done " + command);
    });
    say("ready");
    return QApplication::exec();
}
