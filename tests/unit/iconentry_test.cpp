// SPDX-License-Identifier: GPL-3.0-or-later
#include "clock/iconentry.h"

#include <QBuffer>
#include <QByteArray>
#include <QtEndian>
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

struct Entry {
    int side; // 256 is written as 0, as icon files do
    int bitCount;
};

// An icon file whose entries' data (32 bytes each, not decoded here) all lies inside it, less
// missingBytes cut off its end.
QByteArray iconFile(const std::vector<Entry>& entries, quint16 type = 1, int missingBytes = 0) {
    constexpr int DataSize = 32;
    const auto count = static_cast<int>(entries.size());
    QByteArray bytes(6 + 16 * count + DataSize * count, '\0');
    char* at = bytes.data();
    qToLittleEndian<quint16>(type, at + 2);
    qToLittleEndian<quint16>(count, at + 4);
    for (int i = 0; i < count; ++i) {
        char* entry = at + 6 + 16 * i;
        entry[0] = entry[1] = static_cast<char>(entries[i].side & 0xff);
        qToLittleEndian<quint16>(1, entry + 4);
        qToLittleEndian<quint16>(entries[i].bitCount, entry + 6);
        qToLittleEndian<quint32>(DataSize, entry + 8);
        qToLittleEndian<quint32>(6 + 16 * count + DataSize * i, entry + 12);
    }
    bytes.chop(missingBytes);
    return bytes;
}

struct ChoiceCase {
    const char* name;
    QByteArray file;
    int expected;
};
void PrintTo(const ChoiceCase& row, std::ostream* out) {
    *out << row.name;
}

class IconEntryChoice : public testing::TestWithParam<ChoiceCase> {};

TEST_P(IconEntryChoice, PicksTheEntryADesktopShows) {
    QByteArray bytes = GetParam().file;
    QBuffer buffer(&bytes);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    EXPECT_EQ(preferredIconEntry(buffer), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Directories, IconEntryChoice,
    testing::Values(
        // Qt would read the first, the small one
        ChoiceCase{"Exact32AfterSmaller", iconFile({{16, 4}, {32, 4}}), 1},
        ChoiceCase{"NearerWins", iconFile({{48, 4}, {24, 4}}), 1},
        // 48 and 16 are as far from 32: the larger shrinks better than the smaller grows
        ChoiceCase{"TieGoesToTheLarger", iconFile({{16, 4}, {48, 4}}), 1},
        ChoiceCase{"SameSizeMoreColours", iconFile({{32, 4}, {32, 8}, {32, 1}}), 1},
        ChoiceCase{"IdenticalKeepsTheFirst", iconFile({{32, 8}, {32, 8}}), 0},
        // a size byte of 0 is 256, far from 32
        ChoiceCase{"ZeroMeans256", iconFile({{256, 32}, {16, 4}}), 1},
        ChoiceCase{"NoEntries", iconFile({}), -1},
        // a cursor file shares the layout but is not an icon
        ChoiceCase{"CursorType", iconFile({{32, 4}}, 2), -1},
        ChoiceCase{"DirectoryCutShort", iconFile({{16, 4}, {32, 4}}).left(6 + 16), -1},
        // the chosen entry's data runs past the end of the file
        ChoiceCase{"ChosenDataCutShort", iconFile({{16, 4}, {32, 4}}, 1, 1), -1},
        ChoiceCase{"Empty", QByteArray(), -1}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
