// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

// One key of a section and the value to store under it.
struct ProfileValue {
    std::string_view key;
    std::string_view value;
};

// The user's profile store: named sections of single-line text values that outlive the program.
class ProfileStore {
public:
    virtual ~ProfileStore() = default;

    // Copies the value of key in section into buffer as a zero-terminated text, cut to
    // buffer.size() - 1 bytes. A missing store, section or key gives defaultValue (cut the same
    // way). A store that is there but cannot be read gives what it held when it was last read,
    // so that losing sight of it does not lose the alarm. An empty buffer is left untouched.
    virtual void getProfileString(std::string_view section, std::string_view key,
                                  std::string_view defaultValue, std::span<char> buffer) = 0;

    // Throws Exception, naming the store and the reason, when the last read found the store
    // there but could not read it; once for each time it becomes unreadable, so that a store
    // that stays unreadable is told of once and one that can be read again is not told of.
    virtual void throwIfUnreadable() = 0;

    // Creates the section and the key when missing and replaces the key's value, so that the
    // next read returns it. Throws Exception, naming the store and the reason, when the value
    // cannot be stored.
    virtual void writeProfileString(std::string_view section, std::string_view key,
                                    std::string_view value) = 0;

    // Stores several keys of one section together, as writeProfileString does each: either all
    // of them are stored, or none is and the store is exactly as it was, so that no reader ever
    // sees some of them changed and not the others. A key given twice keeps the last value.
    // Throws Exception, naming the store and the reason, when they cannot all be stored.
    virtual void writeProfileStrings(std::string_view section,
                                     std::span<const ProfileValue> values) = 0;
};
