// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QVector>

// A logical pen as both formats store it. The width is in logical units; 0 means one device
// pixel whatever the mapping.
struct GdiPen {
    enum Style : quint32 {
        Solid = 0,
        Dash,
        Dot,
        DashDot,
        DashDotDot,
        Null,
        InsideFrame,
        UserStyle
    };
    static constexpr quint32 StyleMask = 0xF;
    static constexpr quint32 EndCapMask = 0xF00;
    static constexpr quint32 EndCapSquare = 0x100;
    static constexpr quint32 EndCapFlat = 0x200;
    static constexpr quint32 JoinMask = 0xF000;
    static constexpr quint32 JoinBevel = 0x1000;
    static constexpr quint32 JoinMiter = 0x2000;
    static constexpr quint32 Geometric = 0x10000;

    quint32 style = Solid;
    double width = 0;
    QColor color = Qt::black;
    QVector<qreal> dashes; // user style entries, in logical units
};
