// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fonts.h"

#include <QStringList>

namespace Fonts {

void registerSubstitutions() {
    const QString family = QString::fromLatin1(MsSansSerif);
    // Substitutes the family already has, from an earlier call or elsewhere, are left as they are.
    if (QFont::substitutes(family).isEmpty())
        QFont::insertSubstitutions(
            family, {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
}

QFont msSansSerif(int pixelHeight, QFont::Weight weight) {
    registerSubstitutions();
    QFont font(QString::fromLatin1(MsSansSerif));
    // Pixels, not points, so that the screen's resolution does not change the height.
    font.setPixelSize(pixelHeight);
    font.setWeight(weight);
    return font;
}

} // namespace Fonts
