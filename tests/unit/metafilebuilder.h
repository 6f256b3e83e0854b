// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QtEndian>
#include <bit>
#include <initializer_list>
#include <span>

inline void appendLe32(QByteArray& bytes, quint32 value) {
    char buffer[4];
    qToLittleEndian(value, buffer);
    bytes.append(buffer, 4);
}

inline void appendLe16(QByteArray& bytes, quint16 value) {
    char buffer[2];
    qToLittleEndian(value, buffer);
    bytes.append(buffer, 2);
}

// Builds an EMF of 100 x 100 pixels: a header, the records added, and EOF.
class EmfBuilder {
public:
    EmfBuilder& record(quint32 type, std::span<const quint32> parameters) {
        appendLe32(records, type);
        appendLe32(records, quint32(8 + 4 * parameters.size()));
        for (quint32 p : parameters)
            appendLe32(records, p);
        ++count;
        return *this;
    }
    EmfBuilder& record(quint32 type, std::initializer_list<quint32> parameters) {
        return record(type, std::span<const quint32>(parameters.begin(), parameters.size()));
    }
    static quint32 f(float value) { return std::bit_cast<quint32>(value); }

    QByteArray bytes() const {
        QByteArray eof;
        appendLe32(eof, 14);
        appendLe32(eof, 20);
        appendLe32(eof, 0);
        appendLe32(eof, 0);
        appendLe32(eof, 20);
        QByteArray header;
        for (quint32 v : {1u, 88u, 0u, 0u, 99u, 99u, 0u, 0u, 2646u, 2646u, 0x464D4520u, 0x10000u})
            appendLe32(header, v);
        appendLe32(header, quint32(88 + records.size() + eof.size()));
        appendLe32(header, count + 2);
        appendLe16(header, 4); // handles
        appendLe16(header, 0);
        for (quint32 v : {0u, 0u, 0u, 1024u, 768u, 271u, 203u})
            appendLe32(header, v);
        return header + records + eof;
    }

private:
    QByteArray records;
    quint32 count = 0;
};

// Builds a plain (not placeable) WMF whose window is 100 x 100 units.
class WmfBuilder {
public:
    WmfBuilder() { record(0x020C, {100, 100}); } // SetWindowExt, y before x

    WmfBuilder& record(quint16 function, std::initializer_list<quint16> parameters) {
        appendLe32(records, quint32(3 + parameters.size()));
        appendLe16(records, function);
        for (quint16 p : parameters)
            appendLe16(records, p);
        return *this;
    }

    QByteArray bytes() const {
        QByteArray header;
        for (quint16 v : {1, 9, 0x300})
            appendLe16(header, v);
        appendLe32(header, quint32(18 + records.size() + 6) / 2);
        appendLe16(header, 8); // objects
        appendLe32(header, 0);
        appendLe16(header, 0);
        QByteArray eof;
        appendLe32(eof, 3);
        appendLe16(eof, 0);
        return header + records + eof;
    }

private:
    QByteArray records;
};

// The picture black on its left half (to x = 50) and white on its right, then a yellow brush
// selected (in slot 1): the destination (D) and brush (P) of the raster operation tests.
inline EmfBuilder& blackLeftYellowBrush(EmfBuilder& emf) {
    constexpr quint32 SelectObject = 37;
    constexpr quint32 CreateBrush = 39;
    constexpr quint32 Rectangle = 43;
    constexpr quint32 NullPen = 0x80000008;
    constexpr quint32 BlackBrush = 0x80000004;
    return emf.record(SelectObject, {NullPen})
        .record(SelectObject, {BlackBrush})
        .record(Rectangle, {0, 0, 51, 101})
        .record(CreateBrush, {1, 0, 0x0000FFFF, 0})
        .record(SelectObject, {1});
}
