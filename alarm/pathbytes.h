// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// The bytes of a stored path behind the text field that shows it. Paths are bytes, and not every
// byte string decodes as text (a Latin-1 name in a UTF-8 locale): a path the user has not edited
// is given back as the very bytes it was shown from, and only an edited or chosen one is taken
// from its text, in the file system's encoding.
class PathBytes {
public:
    // Remembers bytes as the value shown and gives the text to show for them.
    QString show(const QByteArray& bytes);

    // The bytes to store for the field's text now.
    QByteArray bytesFor(const QString& text) const;

private:
    QByteArray shownBytes;
    QString shownText;
};
