// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// An INI text held as its lines, so that one value can be looked up or replaced while every
// other byte of a hand-edited file stays as it was. Plain C++ without Qt, so that the parser can
// be fuzzed on its own.
//
// How a text is read:
// - Lines end in LF or CR LF; a CR elsewhere is part of the line. A UTF-8 byte order mark at the
//   very start is skipped. Bytes are bytes: no encoding is assumed.
// - "[name]" starts a section; blanks around the brackets and around the name are ignored, and so
//   is anything after the "]". A "[" line without "]" is ignored and starts no section.
// - Lines whose first non-blank byte is ";" or "#" are comments; lines without "=" are ignored.
// - "key=value": the key is the text before the first "=", without its surrounding blanks; the
//   value is everything after that "=" up to the line end, kept exactly, blanks included.
// - Names match exactly (case included). A section that appears more than once is one section;
//   when a key appears more than once in it, the first occurrence in the file counts, and
//   replacing the value changes that same line. Keys before the first section belong to none.
class IniDocument {
public:
    static IniDocument parse(std::string_view text);

    // The value of key in section, or nothing when either is missing. The view stays valid
    // until the document is changed or destroyed.
    std::optional<std::string_view> value(std::string_view section, std::string_view key) const;

    // Why section, key and value could not be written so that value() gives them back (a line
    // break, a NUL, a name the reader would take differently), or an empty text when they can.
    static std::string_view unstorableReason(std::string_view section, std::string_view key,
                                             std::string_view value);

    // Replaces the value of key in section, adding the key at the end of the section's first
    // occurrence, or the section at the end of the text, when missing. Only for names and
    // values for which unstorableReason() is empty.
    void setValue(std::string_view section, std::string_view key, std::string_view value);

    // The text again: what parse() was given, with the changes made since.
    std::string serialise() const;

private:
    struct Line {
        std::string text;        // without its line end
        std::string_view ending; // "\n", "\r\n" or "" for a last line without one
        std::size_t valueStart;  // where the value begins in a key line; npos for other lines
    };
    // Lets the maps below be searched with a string_view, without building a string.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const {
            return std::hash<std::string_view>()(name);
        }
    };
    template <typename Value>
    using NameMap = std::unordered_map<std::string, Value, NameHash, std::equal_to<>>;

    struct Section {
        std::size_t lastLine;      // the header or last key line of the first occurrence
        NameMap<std::size_t> keys; // key -> line of its first occurrence
    };

    void index();
    void insertLine(std::size_t position, std::string text);
    std::string_view lineEnding() const;

    bool byteOrderMark = false;
    std::vector<Line> lines;
    NameMap<Section> sections;
};
