// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

// A zero-terminated 8-bit text in a fixed buffer of Size bytes, so at most Size - 1 characters.
// Appending past the end keeps what fits; nothing is ever written past the buffer.
template <std::size_t Size> class FixedText {
    static_assert(Size >= 1);

public:
    void clear() {
        length = 0;
        bytes[0] = '\0';
    }
    void append(std::string_view text) {
        const std::size_t room = Size - 1 - length;
        const std::size_t count = text.size() < room ? text.size() : room;
        text.copy(bytes.data() + length, count);
        length += count;
        bytes[length] = '\0';
    }
    void assign(std::string_view text) {
        clear();
        append(text);
    }
    std::string_view view() const { return {bytes.data(), length}; }
    const char* c_str() const { return bytes.data(); }
    friend bool operator==(const FixedText& a, const FixedText& b) { return a.view() == b.view(); }

    static constexpr std::size_t capacity = Size - 1;

private:
    std::array<char, Size> bytes{};
    std::size_t length = 0;
};
