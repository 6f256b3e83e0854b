// SPDX-License-Identifier: GPL-3.0-or-later
#include "extensionarrowstyle.h"

#include "builtinpicture.h"

#include <QGuiApplication>
#include <QStyleOption>

namespace {

QIcon arrow(const QString& direction) {
    const QString path =
        QStringLiteral(":/qt-project.org/styles/commonstyle/images/toolbar-ext-h-%1%2.png");
    return BuiltInPicture::icon({path.arg(direction, QStringLiteral("8")),
                                 path.arg(direction, QStringLiteral("16")),
                                 path.arg(direction, QStringLiteral("32"))});
}

} // namespace

ExtensionArrowStyle::ExtensionArrowStyle()
    : leftToRight(arrow(QString())), rightToLeft(arrow(QStringLiteral("rtl-"))) {}

QIcon ExtensionArrowStyle::standardIcon(StandardPixmap icon, const QStyleOption* option,
                                        const QWidget* widget) const {
    if (icon != SP_ToolBarHorizontalExtensionButton)
        return QProxyStyle::standardIcon(icon, option, widget);
    const Qt::LayoutDirection direction =
        option ? option->direction : QGuiApplication::layoutDirection();
    return direction == Qt::RightToLeft ? rightToLeft : leftToRight;
}
