// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProxyStyle>

// The application's style with one change: the arrow a menu bar shows when its items do not
// fit is decoded from Qt's own pictures by the PNG reader directly. Every menu bar asks for
// that arrow when it is built, and Qt's style adds its pictures by file name, which loads every
// image-format plugin and the SVG icon engine (with the SVG and JPEG libraries) to guess a
// format it already knows.
class ExtensionArrowStyle : public QProxyStyle {
    Q_OBJECT
public:
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};
