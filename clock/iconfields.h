// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtEndian>

// The fields of an icon file's directory (its 6-byte head and 16-byte entries), read from the
// bytes as they lie in the file.
namespace iconfields {

constexpr int DirectorySize = 6;
constexpr int EntrySize = 16;

inline quint16 word(const char* bytes) {
    return qFromLittleEndian<quint16>(bytes);
}
inline quint32 dword(const char* bytes) {
    return qFromLittleEndian<quint32>(bytes);
}

// A size byte of 0 stands for 256.
inline int side(char byte) {
    const auto value = static_cast<uchar>(byte);
    return value == 0 ? 256 : value;
}

} // namespace iconfields
