// SPDX-License-Identifier: GPL-3.0-or-later
#include "clock/iconentry.h"

#include "clock/iconfields.h"

#include <QByteArray>
#include <QIODevice>

#include <cstdlib>
#include <tuple>

namespace {

using namespace iconfields;

constexpr int StandardSide = 32;

} // namespace

int preferredIconEntry(QIODevice& file) {
    const qint64 fileSize = file.size();
    if (!file.seek(0))
        return -1;
    const QByteArray directory = file.read(DirectorySize);
    // An icon directory starts with a zero word and type 1; cursors have type 2. The size test
    // comes first so that no word is read past a short result.
    if (directory.size() != DirectorySize || word(directory.constData()) != 0 ||
        word(directory.constData() + 2) != 1)
        return -1;
    const int count = word(directory.constData() + 4);
    const QByteArray entries = file.read(qint64{count} * EntrySize);
    if (count == 0 || entries.size() != count * EntrySize)
        return -1;

    int best = -1;
    // Compared left to right: 16x16 and 48x48 are both at distance 32, so the larger area wins,
    // and bit count settles equal sizes.
    std::tuple<int, int, int> bestRank; // distance, -area, -bit count: smaller is better
    for (int i = 0; i < count; ++i) {
        const char* entry = entries.constData() + i * EntrySize;
        const int width = side(entry[0]);
        const int height = side(entry[1]);
        const std::tuple<int, int, int> rank{std::abs(width - StandardSide) +
                                                 std::abs(height - StandardSide),
                                             -width * height, -word(entry + 6)};
        // The first entry is taken unconditionally, since the initial zero rank would beat any
        // entry at a distance. Strict comparison keeps the earlier of equals.
        if (best < 0 || rank < bestRank) {
            best = i;
            bestRank = rank;
        }
    }
    const char* chosen = entries.constData() + best * EntrySize;
    // Added in 64 bits, as two 32-bit values could wrap. If the chosen image runs past the file's
    // end the answer is -1, with no fall back to the next best.
    const qint64 end = qint64{dword(chosen + 12)} + dword(chosen + 8);
    return end <= fileSize ? best : -1;
}
