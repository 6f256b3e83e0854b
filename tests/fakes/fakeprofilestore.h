// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/exception.h"
#include "platform/profilestore.h"
#include "tests/fakes/calllog.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

// An in-memory profile store that keeps the read rules of the real one and records writes; with
// a log, each read as "read KEY".
class FakeProfileStore : public ProfileStore {
public:
    FakeProfileStore() = default;
    explicit FakeProfileStore(CallLog& log) : log(&log) {}

    struct Write {
        std::string section, key, value;
        friend bool operator==(const Write&, const Write&) = default;
    };

    void getProfileString(std::string_view section, std::string_view key,
                          std::string_view defaultValue, std::span<char> buffer) override {
        ++reads;
        if (log)
            log->add("read " + std::string(key));
        if (buffer.empty())
            return;
        const auto found = values.find({std::string(section), std::string(key)});
        const std::string_view value = found != values.end() ? found->second : defaultValue;
        const std::size_t count = std::min(value.size(), buffer.size() - 1);
        value.copy(buffer.data(), count);
        buffer[count] = '\0';
    }

    void writeProfileString(std::string_view section, std::string_view key,
                            std::string_view value) override {
        const ProfileValue only{key, value};
        writeProfileStrings(section, std::span(&only, 1));
    }

    // Records each key as a write of its own, and the call as one replace of the store.
    void writeProfileStrings(std::string_view section,
                             std::span<const ProfileValue> entries) override {
        if (failWrites)
            throw Exception("Cannot save the alarm settings: the store is broken");
        for (const ProfileValue& entry : entries) {
            writes.push_back(
                {std::string(section), std::string(entry.key), std::string(entry.value)});
            set(section, entry.key, entry.value);
        }
        ++replaces;
    }

    // Throws once with the message set in unreadable, as the real store tells of a store it can
    // no longer read.
    void throwIfUnreadable() override {
        ++unreadableChecks;
        if (!unreadable.empty())
            throw Exception(std::exchange(unreadable, {}));
    }

    void set(std::string_view section, std::string_view key, std::string_view value) {
        values[{std::string(section), std::string(key)}] = std::string(value);
    }

    std::map<std::pair<std::string, std::string>, std::string> values;
    std::vector<Write> writes;
    int reads = 0;
    int replaces = 0; // calls that stored: one for each key written alone, one for a group
    bool failWrites = false;
    std::string unreadable; // what the next throwIfUnreadable() throws; empty: nothing
    int unreadableChecks = 0;

private:
    CallLog* log = nullptr;
};
