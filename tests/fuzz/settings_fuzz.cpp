// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the settings parser, then changes one value and checks that the text
// comes back unchanged where it was not edited, that the new value reads back, and that another
// key keeps its value; then, as a save of several keys does, changes that other key too and
// checks that both read back.
#include "alarm/inidocument.h"

#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>

namespace {
void check(bool condition) {
    if (!condition)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string section = input.ConsumeRandomLengthString(16);
    const std::string key = input.ConsumeRandomLengthString(16);
    const std::string value = input.ConsumeRandomLengthString(64);
    const std::string otherSection = input.ConsumeRandomLengthString(16);
    const std::string otherKey = input.ConsumeRandomLengthString(16);
    const std::string text = input.ConsumeRemainingBytesAsString();

    IniDocument document = IniDocument::parse(text);
    check(document.serialise() == text);
    const auto otherBefore = document.value(otherSection, otherKey);
    const std::string otherValue(otherBefore.value_or(""));
    if (!IniDocument::unstorableReason(section, key, value).empty())
        return 0;

    document.setValue(section, key, value);
    const std::string edited = document.serialise();
    IniDocument reread = IniDocument::parse(edited);
    check(reread.serialise() == edited);
    check(reread.value(section, key) == value);
    if (otherSection != section || otherKey != key) {
        const auto otherAfter = reread.value(otherSection, otherKey);
        check(otherAfter.has_value() == otherBefore.has_value());
        check(otherAfter.value_or("") == otherValue);
    }
    reread.setValue(section, key, value);
    check(reread.serialise() == edited);

    if (!IniDocument::unstorableReason(otherSection, otherKey, otherValue).empty())
        return 0;
    reread.setValue(otherSection, otherKey, otherValue + value);
    const IniDocument both = IniDocument::parse(reread.serialise());
    check(both.serialise() == reread.serialise());
    check(both.value(otherSection, otherKey) == otherValue + value);
    if (otherSection != section || otherKey != key)
        check(both.value(section, key) == value);
    return 0;
}
