// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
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
    static IniDocument parse(std::string text);

    // The value of key in section, or nothing when either is missing. The view stays valid
    // until the document is changed, moved or destroyed.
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
    const std::string& serialise() const { return text; }

private:
    // A part of the text by its offsets, so that the index survives a move of the text.
    struct Span {
        std::size_t start = 0;
        std::size_t length = 0;
    };
    // A key line: its section's name as the header gave it, its name and its value.
    struct Key {
        Span section;
        Span name;
        Span value;
    };
    // A section's first occurrence: its name, and where a key line added to it goes: the start
    // of the line after its header or its last key line.
    struct Section {
        Span name;
        std::size_t nextLineStart;
    };

    void index();
    std::string_view view(Span span) const { return {text.data() + span.start, span.length}; }
    const Key* findKey(std::string_view section, std::string_view key) const;
    const Section* findSection(std::string_view name) const;
    // Puts line, with the text's line end, at offset: a line's start or the end of the text.
    void insertLine(std::size_t offset, std::string_view line);
    std::string_view lineEnding() const;
    std::string_view lastLine() const;

    // The whole text as one string, and an index of only its sections and key lines, so that
    // comments, blank lines and other lines cost nothing beyond their bytes.
    std::string text;
    std::size_t bodyStart = 0;     // after the byte order mark, if any
    std::vector<Key> keys;         // by section name, then key name, then place in the text
    std::vector<Section> sections; // by name
};
