// SPDX-License-Identifier: GPL-3.0-or-later
// The floor for any Qt tray program: a QApplication showing one QSystemTrayIcon and nothing
// else, measured beside Tolvane by bench/peers.
#include <QApplication>
#include <QPixmap>
#include <QSystemTrayIcon>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::darkBlue);
    QSystemTrayIcon icon{QIcon(pixmap)};
    icon.setToolTip(QStringLiteral("bare tray"));
    icon.show();
    return QApplication::exec();
}
