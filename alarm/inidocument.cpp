// SPDX-License-Identifier: GPL-3.0-or-later
#include "inidocument.h"

#include <cassert>

namespace {
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view Blanks = " \t";

std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(Blanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(Blanks) - first + 1);
}

bool isTrimmed(std::string_view text) {
    return trimmed(text).size() == text.size();
}

bool hasLineBreakOrNul(std::string_view text) {
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}
} // namespace

IniDocument IniDocument::parse(std::string_view text) {
    IniDocument document;
    if (text.starts_with(ByteOrderMark)) {
        document.byteOrderMark = true;
        text.remove_prefix(ByteOrderMark.size());
    }
    while (!text.empty()) {
        const std::size_t newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        std::string_view ending;
        if (newline == std::string_view::npos) {
            text = {};
        } else {
            text.remove_prefix(newline + 1);
            const bool crlf = line.ends_with('\r');
            ending = crlf ? "\r\n" : "\n";
            if (crlf)
                line.remove_suffix(1);
        }
        document.lines.push_back(Line{std::string(line), ending, std::string_view::npos});
    }
    document.index();
    return document;
}

void IniDocument::index() {
    sections.clear();
    Section* current = nullptr;
    bool firstOccurrence = false;
    for (std::size_t number = 0; number < lines.size(); ++number) {
        Line& line = lines[number];
        line.valueStart = std::string_view::npos;
        const std::string_view text = line.text;
        const std::size_t start = text.find_first_not_of(Blanks);
        if (start == std::string_view::npos || text[start] == ';' || text[start] == '#')
            continue;
        if (text[start] == '[') {
            const std::size_t close = text.find(']', start);
            if (close == std::string_view::npos)
                continue;
            const std::string_view name = trimmed(text.substr(start + 1, close - start - 1));
            auto found = sections.find(name);
            firstOccurrence = found == sections.end();
            if (firstOccurrence)
                found = sections.emplace(std::string(name), Section{number, {}}).first;
            current = &found->second;
            continue;
        }
        const std::size_t equals = text.find('=');
        if (equals == std::string_view::npos)
            continue;
        line.valueStart = equals + 1;
        if (current == nullptr)
            continue;
        current->keys.emplace(std::string(trimmed(text.substr(0, equals))), number);
        if (firstOccurrence)
            current->lastLine = number;
    }
}

std::optional<std::string_view> IniDocument::value(std::string_view section,
                                                   std::string_view key) const {
    const auto foundSection = sections.find(section);
    if (foundSection == sections.end())
        return std::nullopt;
    const auto foundKey = foundSection->second.keys.find(key);
    if (foundKey == foundSection->second.keys.end())
        return std::nullopt;
    const Line& line = lines[foundKey->second];
    return std::string_view(line.text).substr(line.valueStart);
}

std::string_view IniDocument::unstorableReason(std::string_view section, std::string_view key,
                                               std::string_view value) {
    if (hasLineBreakOrNul(section) || hasLineBreakOrNul(key) || hasLineBreakOrNul(value))
        return "a line break or NUL character cannot be stored";
    if (!isTrimmed(section) || section.find(']') != std::string_view::npos)
        return "the section name cannot be stored";
    if (!isTrimmed(key) || key.find('=') != std::string_view::npos || key.starts_with('[') ||
        key.starts_with(';') || key.starts_with('#'))
        return "the key name cannot be stored";
    return {};
}

void IniDocument::setValue(std::string_view section, std::string_view key, std::string_view value) {
    assert(unstorableReason(section, key, value).empty());
    const auto foundSection = sections.find(section);
    if (foundSection != sections.end()) {
        const auto foundKey = foundSection->second.keys.find(key);
        if (foundKey != foundSection->second.keys.end()) {
            Line& line = lines[foundKey->second];
            line.text.replace(line.valueStart, std::string::npos, value);
            return;
        }
        insertLine(foundSection->second.lastLine + 1, std::string(key) + '=' + std::string(value));
    } else {
        if (!lines.empty() && !trimmed(lines.back().text).empty())
            insertLine(lines.size(), {});
        insertLine(lines.size(), '[' + std::string(section) + ']');
        insertLine(lines.size(), std::string(key) + '=' + std::string(value));
    }
    index();
}

void IniDocument::insertLine(std::size_t position, std::string text) {
    const std::string_view ending = lineEnding();
    // The line before may have been the last one of a text that did not end in a line break.
    // If it ends in a CR of its own, only CR LF keeps that CR in the line.
    if (position > 0 && lines[position - 1].ending.empty())
        lines[position - 1].ending = lines[position - 1].text.ends_with('\r') ? "\r\n" : ending;
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(position),
                 Line{std::move(text), ending, std::string_view::npos});
}

std::string_view IniDocument::lineEnding() const {
    for (const Line& line : lines)
        if (!line.ending.empty())
            return line.ending;
    return "\n";
}

std::string IniDocument::serialise() const {
    std::size_t size = byteOrderMark ? ByteOrderMark.size() : 0;
    for (const Line& line : lines)
        size += line.text.size() + line.ending.size();
    std::string text;
    text.reserve(size);
    if (byteOrderMark)
        text += ByteOrderMark;
    for (const Line& line : lines) {
        text += line.text;
        text += line.ending;
    }
    return text;
}
