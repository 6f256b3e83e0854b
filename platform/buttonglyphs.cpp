// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/buttonglyphs.h"

#include "platform/builtinpicture.h"

// The resources of a static library are only linked in when something registers them, and the
// macro must stand outside any namespace.
static void registerGlyphs() {
    Q_INIT_RESOURCE(glyphs);
}

namespace ButtonGlyphs {

QIcon ok() {
    registerGlyphs();
    return BuiltInPicture::icon({QStringLiteral(":/platform/glyphs/ok.xpm")});
}

QIcon cancel() {
    registerGlyphs();
    return BuiltInPicture::icon({QStringLiteral(":/platform/glyphs/cancel.xpm")});
}

} // namespace ButtonGlyphs
