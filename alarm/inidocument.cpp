// SPDX-License-Identifier: GPL-3.0-or-later
#include "alarm/inidocument.h"

#include <algorithm>
#include <cassert>
#include <tuple>

namespace {
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view Blanks = " \t";
constexpr std::size_t npos = std::string_view::npos;

// The text without its blanks at either end; an empty view into text when all is blank.
std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(Blanks);
    // The empty view must still point into text: spanOf in index() subtracts the start of the
    // whole text from it, which a default view with its null pointer would not allow.
    if (first == npos)
        return text.substr(0, 0);
    return text.substr(first, text.find_last_not_of(Blanks) - first + 1);
}

bool isTrimmed(std::string_view text) {
    return trimmed(text).size() == text.size();
}

bool hasLineBreakOrNul(std::string_view text) {
    // The length of 3 is given because a view made from the literal alone would stop before the
    // NUL and never look for it.
    return text.find_first_of(std::string_view("\r\n\0", 3)) != npos;
}
} // namespace

IniDocument IniDocument::parse(std::string text) {
    IniDocument document;
    document.text = std::move(text);
    // The mark stays in the text, so that serialise() gives it back; only the reading starts after
    // it.
    if (std::string_view(document.text).starts_with(ByteOrderMark))
        document.bodyStart = ByteOrderMark.size();
    document.index();
    return document;
}

// Rebuilds both tables in one pass over the lines and then sorts them for the binary searches of
// findKey and findSection. Spans are offsets into the text, so this must run again after each
// edit, and pointers from those two searches end with it.
void IniDocument::index() {
    const std::string_view all = text;
    const auto spanOf = [&all](std::string_view part) {
        return Span{static_cast<std::size_t>(part.data() - all.data()), part.size()};
    };
    keys.clear();
    std::vector<Section> occurrences;
    std::size_t current = npos; // the occurrence the lines now read belong to
    for (std::size_t start = bodyStart; start < all.size();) {
        const std::size_t newline = all.find('\n', start);
        const std::size_t next = newline == npos ? all.size() : newline + 1;
        std::size_t end = newline == npos ? all.size() : newline;
        // A CR is dropped only before an LF, so a text ending in "a=1\r" without a line break has
        // the value "1\r".
        if (newline != npos && end > start && all[end - 1] == '\r')
            --end;
        const std::string_view line = all.substr(start, end - start);
        start = next;

        const std::size_t first = line.find_first_not_of(Blanks);
        if (first == npos || line[first] == ';' || line[first] == '#')
            continue;
        if (line[first] == '[') {
            const std::size_t close = line.find(']', first);
            if (close == npos)
                continue;
            occurrences.push_back(
                Section{spanOf(trimmed(line.substr(first + 1, close - first - 1))), next});
            current = occurrences.size() - 1;
            continue;
        }
        const std::size_t equals = line.find('=');
        if (equals == npos || current == npos)
            continue;
        Section& section = occurrences[current];
        keys.push_back(Key{section.name, spanOf(trimmed(line.substr(0, equals))),
                           spanOf(line.substr(equals + 1))});
        // Moves the place for a new key past this line; comments and blank lines leave it alone.
        // In "[A]\nx=1\n\n[B]\n" the header sets it to 4 and the key line to 8, so a key added to
        // A goes before the blank line.
        section.nextLineStart = next;
    }

    // Stable sorts keep the order of the text among equal names: the first occurrence of a key
    // or a section comes first and is the one that counts.
    std::stable_sort(keys.begin(), keys.end(), [this](const Key& a, const Key& b) {
        return std::tuple(view(a.section), view(a.name)) <
               std::tuple(view(b.section), view(b.name));
    });
    std::stable_sort(
        occurrences.begin(), occurrences.end(),
        [this](const Section& a, const Section& b) { return view(a.name) < view(b.name); });
    // Drops only repeats that are neighbours, hence the sort before it. Keys under a repeated
    // header are not lost, as they are found by the section's name and not through its entry here.
    occurrences.erase(std::unique(occurrences.begin(), occurrences.end(),
                                  [this](const Section& a, const Section& b) {
                                      return view(a.name) == view(b.name);
                                  }),
                      occurrences.end());
    sections = std::move(occurrences);
}

const IniDocument::Key* IniDocument::findKey(std::string_view section, std::string_view key) const {
    const auto names = std::tuple(section, key);
    // Uses the same order as the sort in index(), and lands on the first of several equal keys.
    // When the key is missing it lands on the next greater one or the end, so the names are
    // compared again below.
    const auto found =
        std::lower_bound(keys.begin(), keys.end(), names, [this](const Key& entry, auto wanted) {
            return std::tuple(view(entry.section), view(entry.name)) < wanted;
        });
    if (found == keys.end() || std::tuple(view(found->section), view(found->name)) != names)
        return nullptr;
    return &*found;
}

const IniDocument::Section* IniDocument::findSection(std::string_view name) const {
    const auto found = std::lower_bound(sections.begin(), sections.end(), name,
                                        [this](const Section& entry, std::string_view wanted) {
                                            return view(entry.name) < wanted;
                                        });
    if (found == sections.end() || view(found->name) != name)
        return nullptr;
    return &*found;
}

std::optional<std::string_view> IniDocument::value(std::string_view section,
                                                   std::string_view key) const {
    if (const Key* found = findKey(section, key))
        return view(found->value);
    return std::nullopt;
}

std::string_view IniDocument::unstorableReason(std::string_view section, std::string_view key,
                                               std::string_view value) {
    if (hasLineBreakOrNul(section) || hasLineBreakOrNul(key) || hasLineBreakOrNul(value))
        return "a line break or NUL character cannot be stored";
    if (!isTrimmed(section) || section.find(']') != npos)
        return "the section name cannot be stored";
    // These are the names index() would read otherwise: key "a=b" with value "c" would come back
    // as key "a" with value "b=c", and a leading ";" would make the line a comment.
    if (!isTrimmed(key) || key.find('=') != npos || key.starts_with('[') || key.starts_with(';') ||
        key.starts_with('#'))
        return "the key name cannot be stored";
    return {};
}

void IniDocument::setValue(std::string_view section, std::string_view key, std::string_view value) {
    assert(unstorableReason(section, key, value).empty());
    const std::string keyLine = std::string(key) + '=' + std::string(value);
    if (const Key* found = findKey(section, key)) {
        // Only the value's own bytes change; the key as typed, the blanks around it and the line
        // end stay. The span is out of date from here until index() runs.
        text.replace(found->value.start, found->value.length, value);
    } else if (const Section* found = findSection(section)) {
        insertLine(found->nextLineStart, keyLine);
    } else {
        // Sets a new section off with one blank line, unless the text is empty or already ends in
        // a blank line. "[A]\nx=1" first becomes "[A]\nx=1\n\n", and the header and key follow.
        if (!trimmed(lastLine()).empty())
            insertLine(text.size(), {});
        insertLine(text.size(), '[' + std::string(section) + ']');
        insertLine(text.size(), keyLine);
    }
    index();
}

void IniDocument::insertLine(std::size_t offset, std::string_view line) {
    const std::string_view ending = lineEnding();
    std::string inserted;
    // The line before may be the last one of a text that does not end in a line break. If it
    // ends in a CR of its own, only CR LF keeps that CR in the line.
    if (offset == text.size() && offset > bodyStart && text.back() != '\n')
        inserted = text.back() == '\r' ? "\r\n" : ending;
    inserted += line;
    inserted += ending;
    text.insert(offset, inserted);
}

// The line end of the first line that has one; LF when none has.
std::string_view IniDocument::lineEnding() const {
    const std::size_t newline = text.find('\n', bodyStart);
    if (newline == npos)
        return "\n";
    // The first test keeps newline - 1 from wrapping below zero when the text starts with an LF.
    return newline > bodyStart && text[newline - 1] == '\r' ? "\r\n" : "\n";
}

// The text of the last line, without its line end; empty when there are no lines.
std::string_view IniDocument::lastLine() const {
    std::string_view body = std::string_view(text).substr(bodyStart);
    if (body.ends_with('\n')) {
        body.remove_suffix(1);
        if (body.ends_with('\r'))
            body.remove_suffix(1);
    }
    // With a single line rfind gives npos, and npos + 1 wraps to 0, so the whole body is returned.
    return body.substr(body.rfind('\n') + 1);
}
