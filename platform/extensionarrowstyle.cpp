// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/extensionarrowstyle.h"

#include "platform/builtinpicture.h"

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
    return BuiltInPicture::icon({path.arg(8), path.arg(16), path.arg(32)});
}
