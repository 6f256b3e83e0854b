// SPDX-License-Identifier: GPL-3.0-or-later
// The floor for any Qt tray program: a QApplication showing one QSystemTrayIcon and nothing
// else, measured beside Tolvane by bench/peers. With --menu, the icon has a menu of four items
// as Tolvane's has, and a timer wakes the program once a second as Tolvane's clock does: the
// floor for a tray clock.
#include <QApplication>
#include <QMenu>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QTimer>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::darkBlue);
    QSystemTrayIcon icon{QIcon(pixmap)};
    icon.setToolTip(QStringLiteral("bare tray"));
    QMenu menu;
    QTimer second;
    if (QApplication::arguments().contains(QStringLiteral("--menu"))) {
        for (const char* item : {"S&how", "&Set Alarm", "&Change Background Picture", "E&xit"})
            menu.addAction(QString::fromLatin1(item));
        icon.setContextMenu(&menu);
        second.start(1000);
    }
    icon.show();
    return QApplication::exec();
}
