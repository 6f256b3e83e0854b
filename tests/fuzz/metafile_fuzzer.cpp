// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the metafile parser and player. Broken input must end in the
// player's Exception; anything else (a crash, a sanitizer report, a hang) is a finding.
#include "exception.h"
#include "metafilepicture.h"

#include <QGuiApplication>
#include <QImage>

namespace {
// Pictures are drawn at most this large, so that each input stays quick; every record is still
// replayed, only onto fewer pixels.
constexpr int MaxFuzzSide = 256;
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: libFuzzer exits from inside its loop, after which Qt's own globals are
    // gone and the application's destructor would crash.
    new QGuiApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        const MetafilePicture picture(QByteArrayView(data, qsizetype(size)));
        QSize target = picture.naturalSize();
        if (target.width() > MaxFuzzSide || target.height() > MaxFuzzSide)
            target.scale(MaxFuzzSide, MaxFuzzSide, Qt::KeepAspectRatio);
        QImage image(target.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        picture.play(painter, image.size());
    } catch (const Exception&) {
        // refused as not valid: the expected outcome for most inputs
    }
    return 0;
}
