// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "metafile/metafileimage.h"
#include "tests/fakes/metafiles.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <ostream>
#include <utility>
#include <vector>

// A pixel of a drawn picture, with how far each channel may be off.
struct Pixel {
    int x, y;
    QRgb colour;
    int tolerance = 0;
};

// A table row of the record tests: a metafile and the pixels it must draw.
struct DrawnCase {
    const char* name;
    std::function<QByteArray()> file;
    std::vector<Pixel> pixels;
};
inline void PrintTo(const DrawnCase& row, std::ostream* out) {
    *out << row.name;
}

// Renders the row's file and compares its pixels.
inline void expectPixels(const DrawnCase& row) {
    const QImage image = renderMetafile(row.file());
    for (const Pixel& p : row.pixels) {
        const QRgb got = image.pixel(p.x, p.y);
        EXPECT_TRUE(std::abs(qRed(got) - qRed(p.colour)) <= p.tolerance &&
                    std::abs(qGreen(got) - qGreen(p.colour)) <= p.tolerance &&
                    std::abs(qBlue(got) - qBlue(p.colour)) <= p.tolerance)
            << "at (" << p.x << "," << p.y << ") got " << std::hex << got << ", want " << p.colour;
    }
}

// An EMF of the records, on the white picture.
inline std::function<QByteArray()> onWhite(std::function<void(EmfBuilder&)> records) {
    return [records = std::move(records)] {
        EmfBuilder emf = pixelExactEmf();
        records(emf);
        return emf.bytes();
    };
}

// An EMF of the records after blackLeftYellowBrush.
inline QByteArray twoToneEmf(const std::function<void(EmfBuilder&)>& records) {
    EmfBuilder emf = pixelExactEmf();
    blackLeftYellowBrush(emf);
    records(emf);
    return emf.bytes();
}
inline std::function<QByteArray()> onTwoTone(std::function<void(EmfBuilder&)> records) {
    return [records = std::move(records)] { return twoToneEmf(records); };
}

inline const QRgb Black = qRgb(0, 0, 0);
inline const QRgb White = qRgb(255, 255, 255);
inline const QRgb Red = qRgb(255, 0, 0);
inline const QRgb Green = qRgb(0, 255, 0);
inline const QRgb Blue = qRgb(0, 0, 255);
inline const QRgb Yellow = qRgb(255, 255, 0);
inline const QRgb Cyan = qRgb(0, 255, 255);
