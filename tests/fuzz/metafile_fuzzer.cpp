// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the metafile parser and player. Broken input must end in the
// player's Exception; anything else (a crash, a sanitizer report, a hang) is a finding. Each
// picture is drawn at its natural size, as the program draws it, so that a file which draws for
// too long is found too: the player's work budget keeps every run to about a second.
#include "metafile/metafileimage.h"
#include "platform/exception.h"

#include <QGuiApplication>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: libFuzzer exits from inside its loop, after which Qt's own globals are
    // gone and the application's destructor would crash.
    new QGuiApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        renderMetafile(QByteArrayView(data, qsizetype(size)));
    } catch (const Exception&) {
        // refused as not valid: the expected outcome for most inputs
    }
    return 0;
}
