// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/extensionarrowstyle.h"

#include "platform/builtinpicture.h"
#include "platform/guardedhandler.h"

#include <QFile>
#include <QGuiApplication>
#include <QStyleOption>

QIcon ExtensionArrowStyle::standardIcon(StandardPixmap icon, const QStyleOption* option,
                                        const QWidget* widget) const {
    const Qt::LayoutDirection direction =
        option ? option->direction : QGuiApplication::layoutDirection();
    const QString path =
        QStringLiteral(":/qt-project.org/styles/commonstyle/images/toolbar-ext-h-%1%2.png")
            .arg(direction == Qt::RightToLeft ? QStringLiteral("rtl-") : QString());
    // A Qt that keeps its pictures elsewhere gets its own arrow, plugins and all.
    if (icon != SP_ToolBarHorizontalExtensionButton || !QFile::exists(path.arg(8)))
        return QProxyStyle::standardIcon(icon, option, widget);
    // Asked by Qt while it lays out a menu bar: a picture that cannot be read is shown as an
    // error, and Qt's own arrow stands in.
    QIcon arrow;
    if (!runGuarded([&] {
            arrow = BuiltInPicture::icon({path.arg(8), path.arg(16), path.arg(32)});
        }))
        return QProxyStyle::standardIcon(icon, option, widget);
    return arrow;
}
